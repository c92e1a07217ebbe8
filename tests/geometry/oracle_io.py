# The line protocol of the geometry oracles: each input line is a kind, an id
# and rational parameters (for the kinds in `texts`, one text first); each
# answer is the id and the values with 20 significant digits, or the id,
# "error" and the reason.

import sys


def run(sp, kinds, texts=()):
    for line in sys.stdin:
        fields = line.split()
        if not fields:
            continue
        kind, case_id, rest = fields[0], fields[1], fields[2:]
        try:
            lead = [rest.pop(0)] if kind in texts else []
            values = kinds[kind](*lead, *[sp.Rational(f) for f in rest])
            print(case_id, " ".join(str(sp.N(v, 20)) for v in values))
        except ValueError as error:
            print(case_id, "error", str(error).replace(" ", "_"))
        sys.stdout.flush()
