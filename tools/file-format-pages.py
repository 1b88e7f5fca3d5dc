#!/usr/bin/env python3
"""Writes the file-format man pages of section 5 from the desktop program's help topics.

    file-format-pages.py HELP_DIR OUT_DIR VERSION

The help topics (src/ui/help/N.html) are the one description of the formats; the page
zanth-files(5) is made of their sections, converted to roff, so that the two cannot
drift apart. Each file kind also gets a page of its own name (zanth.prj(5), ...) that
includes the whole one. The pages go to OUT_DIR/man5.
"""

import html
import html.parser
import pathlib
import re
import sys

# The page's sections in order: the help topic, the id or heading of its section there,
# and the man page's heading.
SECTIONS = [
    ("101.html", "How the files are read", "HOW THE FILES ARE READ"),
    ("101.html", "prj", "PROJECTILE FILE (.prj)"),
    ("101.html", "trg", "TARGET FILE (.trg)"),
    ("101.html", "mdl", "MODEL FILE (.mdl)"),
    ("101.html", "run", "RUN FILE (.run)"),
    ("101.html", "imp", "IMPACT-PARAMETER FILE (.imp)"),
    ("104.html", "format", "BATCH INFORMATION FILE"),
    ("102.html", "records", "OUTPUT DATA FILES (.znt)"),
    ("103.html", "stats", "STATS.TXT"),
    ("102.html", "tables", "RESULTS AND EMITTED TABLES"),
]

# The file kinds that have a page of their own name, which sources the whole page.
ALIASES = ["zanth.prj", "zanth.trg", "zanth.mdl", "zanth.run", "zanth.imp", "zanth.batch",
           "zanth.znt", "zanth-stats"]


def escape(text):
    """Text as roff shows it: backslashes and minus signs literal, no line a request."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\n".join("\\&" + line if line.startswith((".", "'")) else line
                     for line in text.split("\n"))


class Topic(html.parser.HTMLParser):
    """A help topic as sections: [(anchor name, heading, [blocks])]; a block is
    ("p", roff text), ("pre", [lines]) or ("table", [[cells]], header row or not)."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.sections = []
        self.anchor = ""
        self.text = None  # the inline text being gathered, with roff font changes
        self.where = None  # "h3", "p", "pre", "td" while inside one
        self.rows = None
        self.header = False

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "a" and "name" in attrs:
            self.anchor = attrs["name"]
        elif tag == "h3":
            self.where, self.text = "h3", ""
        elif tag in ("p", "pre") and self.where is None:
            self.where, self.text = tag, ""
        elif tag == "table":
            self.rows, self.header = [], False
        elif tag == "tr" and self.rows is not None:
            self.rows.append([])
        elif tag in ("td", "th") and self.rows is not None:
            self.where, self.text = "td", ""
            self.header = self.header or (tag == "th" and len(self.rows) == 1)
        elif tag in ("b", "tt", "code") and self.text is not None and self.where != "pre":
            self.text += "\\fB"
        elif tag == "i" and self.text is not None and self.where != "pre":
            self.text += "\\fI"

    def handle_endtag(self, tag):
        if tag in ("b", "tt", "code", "i") and self.text is not None and self.where != "pre":
            self.text += "\\fR"
        elif tag == "h3" and self.where == "h3":
            self.sections.append((self.anchor, " ".join(self.text.split()), []))
            self.anchor, self.where, self.text = "", None, None
        elif tag in ("p", "pre") and self.where == tag:
            if self.sections:
                if tag == "p":
                    text = " ".join(self.text.split())
                    # The link back to the contents belongs to the window alone.
                    if text != "Contents":
                        self.sections[-1][2].append(("p", text))
                else:
                    self.sections[-1][2].append(("pre", self.text.strip("\n").split("\n")))
            self.where, self.text = None, None
        elif tag in ("td", "th") and self.where == "td":
            self.rows[-1].append(" ".join(self.text.split()))
            self.where, self.text = None, None
        elif tag == "table" and self.rows is not None:
            if self.sections:
                self.sections[-1][2].append(("table", self.rows, self.header))
            self.rows = None

    def handle_data(self, data):
        if self.text is None:
            return
        self.text += escape(data) if self.where != "h3" else data


def roff(blocks):
    lines = []
    for block in blocks:
        if block[0] == "p":
            lines += [".PP", block[1]]
        elif block[0] == "pre":
            lines += [".PP", ".RS 4", ".nf"] + [line if line else "\\&" for line in block[1]]
            lines += [".fi", ".RE"]
        else:
            rows, header = block[1], block[2]
            columns = max(len(row) for row in rows)
            lines += [".PP", ".TS", "tab(\t);", " ".join(["lb"] * columns) if header else "",
                      " ".join(["l"] * (columns - 1) + ["lx"]) + "."]
            if not header:
                del lines[-2]
            for row in rows:
                # A text block only where the cell may need more than one line.
                lines.append("\t".join(row[:-1] + ["T{\n" + row[-1] + "\nT}"]))
            lines.append(".TE")
    return lines


def main():
    help_dir, out_dir, version = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), sys.argv[3]
    topics = {}
    page = ["'\\\" t", f'.TH ZANTH-FILES 5 "" "Zanth {version}" "File Formats"', ".nh", ".SH NAME",
            "zanth-files, " + ", ".join(name.replace("-", "\\-") for name in ALIASES) +
            " \\- the files Zanth reads and writes: the five inputs, the batch information"
            " file, the output data files, STATS.TXT and the tables",
            ".SH DESCRIPTION",
            "A simulation of \\fBzanth\\fR(1) or \\fBzanth\\-run\\fR(1) reads five text files:"
            " the projectile (.prj), the target (.trg), the model (.mdl), the run parameters"
            " (.run) and the impact points (.imp). It writes the initial-conditions and"
            " dynamical-variables record files, appends to STATS.TXT and, with zanth\\-run's"
            " \\fB\\-\\-results\\fR and \\fB\\-\\-emitted\\fR, writes the results and emitted"
            " tables. The sections below are the desktop program's help topics on them (Help >"
            " Contents)."]
    for topic, wanted, heading in SECTIONS:
        if topic not in topics:
            parser = Topic()
            parser.feed((help_dir / topic).read_text(encoding="utf-8"))
            topics[topic] = parser.sections
        found = [blocks for anchor, title, blocks in topics[topic] if wanted in (anchor, title)]
        if len(found) != 1 or not found[0]:
            sys.exit(f"file-format-pages: {topic} has no one section \"{wanted}\"")
        page += [".SH " + escape(heading)] + roff(found[0])
    page += [".SH SEE ALSO",
             "\\fBzanth\\fR(1), \\fBzanth\\-run\\fR(1), \\fBzanth\\-convert\\fR(1),"
             " \\fBzanth\\-merge\\fR(1); records.md and input\\-files.md in the documentation"
             " folder (share/doc/zanth) for every column of the tables and what zanth\\-run"
             " says about an input file."]
    man5 = out_dir / "man5"
    man5.mkdir(parents=True, exist_ok=True)
    (man5 / "zanth-files.5").write_text("\n".join(page) + "\n", encoding="utf-8")
    for name in ALIASES:
        (man5 / f"{name}.5").write_text(".so man5/zanth-files.5\n", encoding="utf-8")


if __name__ == "__main__":
    main()
