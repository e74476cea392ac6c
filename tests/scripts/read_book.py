#!/usr/bin/python3
"""Reads a recipe book and a JSON Lines file back the way recipe managers do
(python3-recipe-scrapers, wild mode) and compares every recipe with the
Meal-Master recipes they were converted from.

    read_book.py EXPECTED BOOK_DIR JSONL_FILE REFERENCE_ROWS

EXPECTED holds the Meal-Master recipes as a strict reader read them, a field a
line ("KEY<TAB>value", with backslash, TAB, CR and LF escaped as \\\\, \\t, \\r,
\\n): R starts a recipe, then T title, C categories, Y yield, I amount<TAB>unit
<TAB>text for an ingredient, H for a heading, D for a line of directions.
REFERENCE_ROWS is data/reference-rows.txt: its MEASURE rows tell which unit
words stand for which Meal-Master unit code.

Every page (the index too) must parse without a single error in a strict
HTML5 parser, every line of JSONL_FILE must be one JSON object, and the
recipes of both must equal the expected ones: the same title, categories,
yield (as recipe-scrapers reads a yield), ingredients (amount, a word of the
unit's code, text) and directions (their words). Exit status 0 when all
agree, 1 with the differences, 77 when a package is missing.
"""
import collections
import json
import os
import re
import sys

try:
    import html5lib
    from recipe_scrapers import scrape_html
    from recipe_scrapers._utils import get_yields, normalize_string
    from recipe_scrapers.plugins.html_tags_stripper import stripper
except ImportError as e:  # the test says which package to install
    print("missing package: %s (apt-get install python3-recipe-scrapers python3-html5lib)" % e)
    sys.exit(77)


def unescape(field):
    return re.sub(r"\\(.)", lambda m: {"\\": "\\", "t": "\t", "r": "\r", "n": "\n"}[m.group(1)],
                  field)


def read_expected(path):
    recipes = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            key, _, value = line.rstrip("\n").partition("\t")
            if key == "R":
                recipes.append({"title": "", "categories": "", "yield": "", "ingredients": [],
                                "directions": []})
            elif key == "T":
                recipes[-1]["title"] = unescape(value)
            elif key == "C":
                recipes[-1]["categories"] = unescape(value)
            elif key == "Y":
                recipes[-1]["yield"] = unescape(value)
            elif key == "I":
                recipes[-1]["ingredients"].append(tuple(unescape(v) for v in value.split("\t")))
            elif key == "D":
                recipes[-1]["directions"].append(unescape(value))
    return recipes


def read_units(path):
    """Unit word (upper case) -> code, the first row of a word counting."""
    units = {}
    section = None
    with open(path, encoding="latin-1") as f:
        for line in f:
            line = line.rstrip("\r\n")
            if not line or line.startswith("#"):
                continue
            if line.startswith("["):
                section = line
                continue
            if section == "[MEASURE]":
                word, _, code = line.partition("\t")
                units.setdefault(word.strip('"').upper(), code.strip('"'))
    return units


def yields_of(text):
    try:
        return get_yields(text) if text.strip() else None
    except Exception as e:  # what recipe-scrapers makes of it, error included
        return "error: %s" % type(e).__name__


def words(text):
    """A text as recipe-scrapers gives it: what looks like a tag stripped
    ("<jo@example.com>" goes), blanks squeezed."""
    return normalize_string(stripper(text))


def canonical_expected(r):
    categories = [c.strip() for c in r["categories"].split(",")]
    return {
        "title": words(r["title"]),
        "categories": [c for c in categories if c and c != "NONE"],
        "yield": yields_of(r["yield"]),
        "ingredients": [tuple(words(p) for p in i) for i in r["ingredients"]],
        "instructions": words(" ".join(r["directions"])),
    }


def read_scraper(scraper):
    def call(f):
        try:
            return f()
        except Exception as e:
            return "error: %s" % type(e).__name__
    data = scraper.schema.data
    category = call(scraper.category)
    return {
        "title": scraper.title(),
        "categories": [c.strip() for c in category.split(",")] if category and
        not category.startswith("error") else [],
        "yield": call(scraper.yields) if "recipeYield" in data else None,
        "ingredients": scraper.ingredients(),
        "instructions": words(" ".join(scraper.instructions().split("\n"))),
    }


def code_of(unit, units):
    """A unit as a Meal-Master reader takes it: a code, or ("t", "T") a word."""
    if unit in units.values():
        return unit
    return units.get("TS" if unit == "t" else unit.upper(), unit)


def ingredient_matches(expected, text, units):
    amount, unit, name = expected
    if not unit:
        return text == " ".join(p for p in (amount, name) if p)
    # An amount that is no Meal-Master amount ("1 16" of "1 16-oz can") leads
    # the text in Meal-Master; the book keeps it before the unit.
    leads = [amount] if amount else [""] + [
        " ".join(name.split(" ")[:n]) for n in range(1, len(name.split(" ")))]
    for lead in leads:
        rest_of_name = name[len(lead):].lstrip(" ") if not amount else name
        start = (lead + " ") if lead else ""
        if not text.startswith(start):
            continue
        word, _, after = text[len(start):].partition(" ")
        if units.get(word.upper()) == code_of(unit, units) and after == rest_of_name:
            return True
        if word == unit and after == rest_of_name:  # a code the table has no word for
            return True
    return False


def same_recipe(expected, actual, units):
    problems = []
    for field in ("title", "categories", "yield", "instructions"):
        if expected[field] != actual[field]:
            problems.append("%s: expected %r, read %r" % (field, expected[field], actual[field]))
    want, got = expected["ingredients"], actual["ingredients"]
    if len(want) != len(got):
        problems.append("ingredients: expected %r, read %r" % (want, got))
    else:
        for w, g in zip(want, got):
            if not ingredient_matches(w, g, units):
                problems.append("ingredient: expected %r, read %r" % (w, g))
    return problems


def html5_errors(path):
    parser = html5lib.HTMLParser(strict=False)
    with open(path, "rb") as f:
        parser.parse(f.read(), transport_encoding="utf-8")
    return parser.errors


def main():
    expected_path, book, jsonl, reference = sys.argv[1:5]
    units = read_units(reference)
    expected = [canonical_expected(r) for r in read_expected(expected_path)]
    problems = []

    pages = sorted(n for n in os.listdir(book) if n.endswith(".html"))
    for name in pages:
        for err in html5_errors(os.path.join(book, name)):
            problems.append("%s: HTML5 parse error %r" % (name, err))
    book_recipes = []
    for name in pages:
        if name == "index.html":
            continue
        with open(os.path.join(book, name), encoding="utf-8") as f:
            page = f.read()
        scraper = scrape_html(page, org_url="file://" + os.path.abspath(os.path.join(book, name)),
                              wild_mode=True)
        book_recipes.append((name, read_scraper(scraper)))

    # The book's pages come in the order of their names; each must be one of
    # the expected recipes, and every expected recipe one page.
    left = list(range(len(expected)))
    for name, actual in book_recipes:
        match = next((i for i in left if not same_recipe(expected[i], actual, units)), None)
        if match is None:
            near = [i for i in left if expected[i]["title"] == actual["title"]]
            detail = same_recipe(expected[near[0]], actual, units) if near else ["no such title"]
            problems.append("%s matches no Meal-Master recipe: %s" % (name, "; ".join(detail)))
        else:
            left.remove(match)
    for i in left:
        problems.append("no page for %r" % expected[i]["title"])

    # JSON Lines: one object a line, in the order of the Meal-Master file.
    lines = []
    with open(jsonl, "rb") as f:
        raw = f.read()
    if raw and not raw.endswith(b"\n"):
        problems.append("%s: the last line has no line end" % jsonl)
    for n, line in enumerate(raw.decode("utf-8").split("\n")[:-1] if raw else [], 1):
        try:
            obj = json.loads(line)
        except ValueError as e:
            problems.append("%s line %d: not JSON (%s)" % (jsonl, n, e))
            continue
        if not isinstance(obj, dict) or obj.get("@type") != "Recipe":
            problems.append("%s line %d: not a schema.org Recipe" % (jsonl, n))
            continue
        # As a recipe manager takes it: the object as a page's JSON-LD.
        page = ('<!DOCTYPE html><html><head><title>x</title><script type="application/ld+json">'
                + line + "</script></head><body></body></html>")
        lines.append(read_scraper(scrape_html(page, org_url="file:///recipes.jsonl",
                                              wild_mode=True)))
    if len(lines) != len(expected):
        problems.append("%s: %d recipes, expected %d" % (jsonl, len(lines), len(expected)))
    for n, (want, got) in enumerate(zip(expected, lines), 1):
        for p in same_recipe(want, got, units):
            problems.append("%s line %d: %s" % (jsonl, n, p))

    for p in problems:
        print(p)
    print("%d pages and %d JSON lines read back, %d Meal-Master recipes expected, %d problems"
          % (len(book_recipes), len(lines), len(expected), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
