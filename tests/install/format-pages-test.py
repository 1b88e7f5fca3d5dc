#!/usr/bin/python3
# The file-format page zanth-files(5), as man renders it, says what the desktop
# program's help topics say: every paragraph, every line of every example and every
# cell of every table of the topics' sections on the files, word for word.
#   format-pages-test.py HELP_DIR PAGE
import html
import os
import re
import subprocess
import sys
import unittest

HELP, PAGE = sys.argv[1:3]
# The sections of the help topics that describe files: (topic, id of the section, or
# None for each of the topic's sections).
SECTIONS = [("101.html", None), ("104.html", "format"), ("102.html", "records"),
            ("102.html", "tables"), ("103.html", "stats")]


def words(text):
    return " ".join(html.unescape(re.sub(r"<[^>]+>", "", text)).split())


def help_sections(topic, wanted):
    """The HTML of each wanted <h3> section of a topic, up to the next one."""
    with open(os.path.join(HELP, topic), encoding="utf-8") as stream:
        text = stream.read()
    parts = re.split(r"(?=<h3>)", text)[1:]
    chosen = [part for part in parts if wanted is None or '<a name="%s">' % wanted in part]
    if not chosen:
        raise AssertionError("%s has no section %s" % (topic, wanted))
    return chosen


class FormatPage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        rendered = subprocess.run(["man", "-l", PAGE], capture_output=True, text=True, check=True,
                                  env=dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="1000"))
        cls.page = " ".join(rendered.stdout.split())

    def test_every_paragraph_example_and_table_of_the_help_is_on_the_page(self):
        checked = 0
        for topic, wanted in SECTIONS:
            for section in help_sections(topic, wanted):
                heading = words(re.search(r"<h3>(.*?)</h3>", section, re.S).group(1))
                pieces = [words(p) for p in re.findall(r"<p>(.*?)</p>", section, re.S)]
                pieces = [p for p in pieces if p != "Contents"]
                for block in re.findall(r"<pre>(.*?)</pre>", section, re.S):
                    pieces += [words(line) for line in block.split("\n") if line.strip()]
                pieces += [words(cell) for cell in re.findall(r"<t[dh]>(.*?)</t[dh]>", section, re.S)]
                for piece in pieces:
                    with self.subTest(topic=topic, section=heading, text=piece[:60]):
                        self.assertIn(piece, self.page)
                    checked += 1
        self.assertGreater(checked, 50, "the sections were found and read")

    def test_the_page_names_every_file_kind(self):
        for heading in ("PROJECTILE FILE (.prj)", "TARGET FILE (.trg)", "MODEL FILE (.mdl)",
                        "RUN FILE (.run)", "IMPACT-PARAMETER FILE (.imp)", "BATCH INFORMATION FILE",
                        "OUTPUT DATA FILES (.znt)", "STATS.TXT", "RESULTS AND EMITTED TABLES"):
            self.assertIn(heading, self.page)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
