#!/usr/bin/python3
"""Checks the help topics: every topic a program opens by name is a page of
docs/help/, and every link between the pages (with its #anchor) resolves.

Usage: help_check.py SOURCE_DIR
"""
import html.parser
import pathlib
import re
import sys

source = pathlib.Path(sys.argv[1])
help_dir = source / "docs" / "help"
program_dirs = ["launcher", "settings", "rvide", "tools", "automation", "platform", "common"]

# Topic names the programs open: OpenHelpTopic("X"), OpenHelp("X"),
# HelpTopic("X") and "X.html" literals.
topic_call = re.compile(r'(?:OpenHelpTopic|OpenHelp|HelpTopic)\(\s*"([^"]+)"')
html_literal = re.compile(r'"([A-Za-z0-9_]+)\.html"')


class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.ids = set()
        self.links = []

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if "id" in attrs:
            self.ids.add(attrs["id"])
        if tag == "a" and "name" in attrs:
            self.ids.add(attrs["name"])
        for attr in ("href", "src"):
            if attr in attrs:
                self.links.append(attrs[attr])


def main():
    problems = []
    topics = {}
    for folder in program_dirs:
        for path in sorted((source / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h") or path.name.endswith("_test.cpp"):
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            for name in topic_call.findall(text) + html_literal.findall(text):
                topics.setdefault(name, f"{path.relative_to(source)}")
    if not topics:
        problems.append("no help topic names found in the programs")
    for name, where in sorted(topics.items()):
        if not (help_dir / f"{name}.html").is_file():
            problems.append(f"{where}: opens the help topic \"{name}\", "
                            f"but docs/help/{name}.html does not exist")

    pages = {}
    for path in sorted(help_dir.glob("*.html")):
        page = Page()
        page.feed(path.read_text(encoding="utf-8"))
        pages[path.name] = page
    for name, page in pages.items():
        for link in page.links:
            if re.match(r"^[a-z][a-z0-9+.-]*:", link):
                continue  # an outside address
            target, _, anchor = link.partition("#")
            target = target or name
            if not (help_dir / target).exists():
                problems.append(f"docs/help/{name}: the link \"{link}\" names a missing file")
            elif anchor and target.endswith(".html") and anchor not in pages[target].ids:
                problems.append(f"docs/help/{name}: the link \"{link}\" names a missing anchor")
    for problem in problems:
        print(problem)
    print(f"help check: {len(topics)} topics used by the programs, {len(pages)} pages, "
          f"{len(problems)} problems")
    return 1 if problems else 0


sys.exit(main())
