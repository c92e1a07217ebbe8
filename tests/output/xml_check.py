"""Reads "xml" documents back.

  xml_check.py attrs TEXT FILE...   prints "tag attr" for every attribute whose
                                    value starts with TEXT, and "BAD tag attr"
                                    for any other that holds a markup character
  xml_check.py json OUTDIR FILE...  writes the "xml" member of each JSON answer
                                    to OUTDIR/<n>.xml and checks that it parses
"""
import json
import os
import sys
import xml.etree.ElementTree as ET


def attrs(text, files):
    special = set("'\"<>&")
    for name in files:
        root = ET.parse(name).getroot()
        for element in root.iter():
            for key, value in element.attrib.items():
                if value.startswith(text):
                    print(element.tag, key)
                elif special & set(value):
                    print("BAD", element.tag, key)


def members(outdir, files):
    for n, name in enumerate(files):
        with open(name, encoding="utf-8") as f:
            document = json.load(f)["xml"]
        ET.fromstring(document)
        path = os.path.join(outdir, "%d.xml" % n)
        with open(path, "w", encoding="utf-8") as f:
            f.write(document)
        print(path)


if __name__ == "__main__":
    if sys.argv[1] == "attrs":
        attrs(sys.argv[2], sys.argv[3:])
    else:
        members(sys.argv[2], sys.argv[3:])
