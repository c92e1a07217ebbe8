#!/usr/bin/env python3
"""Reads Mathematica module texts written by the applet generator, in place
of a kernel. Arguments: pairs of files, the module and its points (lines of
"id x y" from the solver). For each module it checks that strings, brackets
and braces balance, that no list or argument sequence has an empty element,
that no infinity spelled as a C number appears, that every head is a known
built-in, a local of the module or an applet object name, and that every
local is used. It then evaluates the module's definitions and compares each
labelled point of the drawing with the solver's point (1e-9).
Exits 1 on the first module that fails, printing why."""

import math
import re
import sys

BUILTINS = {
    "Panel", "DynamicModule", "Dynamic", "Column", "Row", "Text", "Slider", "InputField", "Show", "Graphics",
    "Point", "Line", "Polygon", "Circle", "Disk", "RGBColor", "Locator", "First", "Rest", "Red",
    "Sqrt", "Sin", "Cos", "Tan", "Cot", "Sec", "Csc", "ArcTan", "ArcSin", "ArcCos", "Exp", "Log", "Abs", "Power",
    "Sign", "If", "Piecewise", "Max", "Min", "Sinh", "Cosh", "Tanh", "Floor", "Ceiling", "Round", "Mod",
    "Times", "Plus", "List", "Set", "CompoundExpression", "Null", "True", "False", "Pi", "E", "Degree",
    "Infinity", "Indeterminate", "Less", "Greater", "LessEqual", "GreaterEqual", "Equal", "And", "Or", "Not",
}

TOKEN = re.compile(r'\s*(?:(?P<num>\d+\.?\d*(?:\*\^-?\d+)?|\.\d+)|(?P<name>[A-Za-z$][A-Za-z0-9$]*)'
                   r'|(?P<str>"(?:[^"\\]|\\.)*")|(?P<op>==|<=|>=|&&|\|\||[-+*/^=;,@\[\]{}()<>!]))')


class Fail(Exception):
    pass


def tokenize(text):
    tokens, at = [], 0
    while True:
        m = TOKEN.match(text, at)
        if not m:
            if text[at:].strip():
                raise Fail("cannot read at: " + text[at:at + 40])
            return tokens
        at = m.end()
        kind = m.lastgroup
        tokens.append((kind, m.group(kind)))


def check_balance(tokens):
    stack = []
    pairs = {"]": "[", "}": "{", ")": "("}
    for i, (kind, value) in enumerate(tokens):
        if kind != "op":
            continue
        if value in "[{(":
            stack.append(value)
        elif value in "]})":
            if not stack or stack.pop() != pairs[value]:
                raise Fail("unbalanced " + value + " at token %d" % i)
        if value == ",":
            before = tokens[i - 1][1] if i else None
            after = tokens[i + 1][1] if i + 1 < len(tokens) else None
            if before in ("[", "{", ",") or after in ("]", "}", ","):
                raise Fail("empty element near token %d" % i)
    if stack:
        raise Fail("unclosed " + "".join(stack))


class Parser:
    """Expressions as tuples: ("num", v), ("sym", n), ("str", s), (head, args...)."""
    PREC = {";": 1, "=": 2, "||": 3, "&&": 4, "==": 5, "<": 5, ">": 5, "<=": 5, ">=": 5,
            "+": 6, "-": 6, "*": 7, "/": 7, "^": 9}

    def __init__(self, tokens):
        self.t, self.i = tokens, 0

    def peek(self):
        return self.t[self.i] if self.i < len(self.t) else (None, None)

    def take(self, value=None):
        tok = self.peek()
        if value is not None and tok[1] != value:
            raise Fail("expected %s, found %s at token %d" % (value, tok[1], self.i))
        self.i += 1
        return tok

    def expr(self, min_prec=0):
        left = self.unary()
        while True:
            kind, op = self.peek()
            if kind != "op" or op not in self.PREC or self.PREC[op] < min_prec:
                return left
            prec = self.PREC[op]
            self.take()
            if op == ";" and self.peek()[1] in ("]", "}", ",", None):
                left = ("CompoundExpression", left, ("sym", "Null"))
                continue
            right = self.expr(prec if op in ("^", "=") else prec + 1)
            left = ({"+": "Plus", "-": "Subtract", "*": "Times", "/": "Divide", "^": "Power", "=": "Set",
                     ";": "CompoundExpression"}.get(op, op), left, right)

    def unary(self):
        kind, value = self.peek()
        if value == "-":
            self.take()
            return ("Minus", self.expr(8))
        if value == "!":
            self.take()
            return ("Not", self.expr(8))
        return self.postfix(self.atom())

    def atom(self):
        kind, value = self.take()
        if kind == "num":
            mantissa, _, exponent = value.partition("*^")
            return ("num", float(mantissa) * (10.0 ** int(exponent) if exponent else 1.0))
        if kind == "str":
            return ("str", value)
        if kind == "name":
            if self.peek()[1] == "@":
                self.take()
                return (value, self.expr(8))
            return ("sym", value)
        if value == "(":
            inner = self.expr()
            self.take(")")
            return inner
        if value == "{":
            return ("List",) + tuple(self.sequence("}"))
        raise Fail("unexpected %s at token %d" % (value, self.i - 1))

    def sequence(self, closer):
        items = []
        if self.peek()[1] == closer:
            self.take()
            return items
        while True:
            items.append(self.expr(1))
            if self.take()[1] == closer:
                return items
            if self.t[self.i - 1][1] != ",":
                raise Fail("expected , or %s at token %d" % (closer, self.i - 1))

    def postfix(self, node):
        while self.peek()[1] == "[":
            self.take()
            if node[0] != "sym":
                raise Fail("a call whose head is not a name at token %d" % self.i)
            node = (node[1],) + tuple(self.sequence("]"))
        if node[0] in ("List",) or node[0] not in ("num", "sym", "str"):
            if self.peek()[1] == "@":
                raise Fail("application of a compound at token %d" % self.i)
        return node


def walk(node, visit):
    visit(node)
    if node[0] not in ("num", "sym", "str"):
        for child in node[1:]:
            walk(child, visit)


FUNCS = {"Sqrt": math.sqrt, "Sin": math.sin, "Cos": math.cos, "Tan": math.tan, "ArcSin": math.asin,
         "ArcCos": math.acos, "Exp": math.exp, "Abs": abs, "Sinh": math.sinh, "Cosh": math.cosh,
         "Tanh": math.tanh, "Floor": math.floor, "Ceiling": math.ceil, "Max": max, "Min": min,
         "Sign": lambda x: (x > 0) - (x < 0), "Cot": lambda x: 1 / math.tan(x), "Sec": lambda x: 1 / math.cos(x),
         "Csc": lambda x: 1 / math.sin(x), "Mod": lambda a, b: a % b}


def evaluate(node, env):
    head = node[0]
    if head == "num":
        return node[1]
    if head == "sym":
        name = node[1]
        if name == "Pi":
            return math.pi
        if name == "E":
            return math.e
        if name == "Degree":
            return math.pi / 180
        if name not in env:
            raise Fail("no value for " + name)
        return env[name]
    args = [evaluate(a, env) for a in node[1:]]
    if head == "Plus":
        return sum(args)
    if head == "Subtract":
        return args[0] - args[1]
    if head == "Times":
        return math.prod(args)
    if head == "Divide":
        return args[0] / args[1]
    if head in ("Power",):
        return args[0] ** args[1]
    if head == "Minus":
        return -args[0]
    if head == "Dynamic":
        return args[0]
    if head == "List":
        return args
    if head == "First":
        return args[0][0]
    if head == "Rest":
        return args[0][1:]
    if head == "Log":
        return math.log(args[0]) if len(args) == 1 else math.log(args[1], args[0])
    if head == "ArcTan":
        return math.atan(args[0]) if len(args) == 1 else math.atan2(args[1], args[0])
    if head in FUNCS:
        return FUNCS[head](*args)
    raise Fail("cannot evaluate " + head)


def check_module(text, points):
    tokens = tokenize(text)
    for kind, value in tokens:
        if kind == "name" and value.lower() in ("inf", "infinity", "nan") and value not in ("Infinity",):
            raise Fail("non-finite number spelled " + value)
    check_balance(tokens)
    parser = Parser(tokens)
    tree = parser.expr()
    if parser.i != len(tokens):
        raise Fail("text after the module at token %d" % parser.i)
    if tree[0] != "Panel" or tree[1][0] != "DynamicModule":
        raise Fail("not Panel@DynamicModule[...]")
    module = tree[1]
    if len(module) != 3 or module[1][0] != "List":
        raise Fail("DynamicModule needs a local list and a body")
    locals_, env = [], {}
    for item in module[1][1:]:
        if item[0] == "Set" and item[1][0] == "sym":
            locals_.append(item[1][1])
            env[item[1][1]] = evaluate(item[2], env)
        elif item[0] == "sym":
            locals_.append(item[1])
        else:
            raise Fail("a local that is not a name or name=value")
    if len(set(locals_)) != len(locals_):
        raise Fail("a local declared twice")
    # Heads and uses.
    used = set()

    def visit(node):
        if node[0] == "sym":
            used.add(node[1])
        elif node[0] not in ("num", "str", "Plus", "Subtract", "Times", "Divide", "Power", "Minus", "Set",
                             "CompoundExpression", "List", "Not", "==", "<", ">", "<=", ">=", "&&", "||"):
            if node[0] not in BUILTINS and node[0] not in locals_ and not node[0].startswith("JGOB"):
                raise Fail("unknown head " + node[0])
    walk(module[2], visit)
    for name in locals_:
        if name not in used:
            raise Fail("local never used: " + name)
    # Definitions in order, then the drawing.
    statements = []

    def flatten(node):
        if node[0] == "CompoundExpression":
            for part in node[1:]:
                flatten(part)
        else:
            statements.append(node)
    flatten(module[2])
    for s in statements:
        if s[0] == "Set" and s[1][0] == "sym":
            env[s[1][1]] = evaluate(s[2], env)
    column = statements[-1]
    if column[0] != "Column" or column[1][0] != "List":
        raise Fail("the body does not end in Column@{...}")
    drawing = column[1][-1]
    if drawing[0] != "Dynamic" or drawing[1][0] != "Show" or drawing[1][1][0] != "Graphics":
        raise Fail("the column does not end in Dynamic@Show[Graphics[...]]")
    matched = 0
    for entry in drawing[1][1][1][1:]:
        if entry[0] == "Text" and entry[1][0] == "str":
            label = entry[1][1][1:-1]
            x, y = evaluate(entry[2], env)
            if label in points:
                px, py = points[label]
                if abs(x - px) > 1e-9 or abs(y - py) > 1e-9:
                    raise Fail("point %s at (%r, %r), the solver has (%r, %r)" % (label, x, y, px, py))
                matched += 1
        elif entry[0] in ("Point", "Line", "Circle", "Disk", "Polygon"):
            evaluate(entry[1], env)
    if points and matched == 0:
        raise Fail("no labelled point of the solver is drawn")
    return matched


def main(args):
    for module_path, points_path in zip(args[0::2], args[1::2]):
        points = {}
        with open(points_path) as f:
            for line in f:
                words = line.split()
                if len(words) == 3:
                    points[words[0]] = (float(words[1]), float(words[2]))
        with open(module_path) as f:
            text = f.read()
        try:
            matched = check_module(text, points)
        except (Fail, ZeroDivisionError, ValueError, TypeError, IndexError) as e:
            print("%s: %s" % (module_path, e))
            print(text[:4000])
            return 1
        print("%s: %d points" % (module_path, matched))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
