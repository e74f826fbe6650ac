#!/usr/bin/env python3
"""Reads the binding lists (a Markdown text, given as the first argument) and
writes the UI template catalogue (ui/bindings/catalogue.json, or the second
argument). Run by hand; its output is reviewed and committed.

Each list states its own totals (bindings, bindings with fields, fields, bound
fields); the run fails when what it read differs from what a list states, so
a phrase it misread cannot slip through; a phrase it cannot read stops it.
"""
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

ENGINE_KINDS = {
    "scene object": "GameObject", "transform": "Transform", "text": "Text", "image": "Image",
    "raw image": "RawImage", "button": "Button", "toggle": "Toggle", "input field": "InputField",
    "dropdown": "Dropdown", "slider": "Slider", "layout rectangle": "LayoutRect",
    "canvas group": "CanvasGroup", "animator": "Animator",
}
PLURAL = {k + "s": v for k, v in ENGINE_KINDS.items()}
KIND_WORDS = sorted(list(ENGINE_KINDS) + list(PLURAL), key=len, reverse=True)
KIND_RE = "|".join(re.escape(k) for k in KIND_WORDS)
NUMBERS = {w: i for i, w in enumerate(
    "zero one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen "
    "sixteen seventeen eighteen nineteen twenty twenty-one".split())}


def fail(msg):
    sys.exit("extract: " + msg)


def kind_of(text):
    text = text.strip()
    m = re.fullmatch(r"`([\w.]+)`", text)
    if m:
        return {"class": m.group(1)}
    if text in ENGINE_KINDS:
        return {"kind": ENGINE_KINDS[text]}
    if text in PLURAL:
        return {"kind": PLURAL[text]}
    return None


def variant_of(text, default=None):
    t = text.strip()
    if "reused or added" in t:
        return "panel_reused"
    if t.startswith("panel on `UIBase`"):
        return "panel_constructed"
    if t.startswith("panel"):
        return "panel_added"
    if t.startswith("plain"):
        return "plain"
    if t.startswith("component"):
        return "component"
    return default


def unquoted(text, start=0):
    """(index, character, bracket depth after it) of each character outside double quotes."""
    inq, depth = False, 0
    for i in range(start, len(text)):
        c = text[i]
        if c == '"':
            inq = not inq
            continue
        if inq:
            continue
        if c == "(":
            depth += 1
        elif c == ")":
            depth -= 1
        yield i, c, depth


def split_top(text, sep="; "):
    """Splits at `sep` outside double quotes and brackets."""
    out, last = [], 0
    for i, _, depth in unquoted(text):
        if depth == 0 and i >= last and text.startswith(sep, i):
            out.append(text[last:i])
            last = i + len(sep)
    out.append(text[last:])
    return out


def parse_field(seg, binding):
    """One field phrase -> list of fields (a group phrase gives several)."""
    seg = seg.strip().rstrip(".")
    if seg.startswith("then "):
        seg = seg[5:]
    # Groups: "... at "prefix/" followed by the field name / its own name".
    g = re.fullmatch(r'(?:(\w+) `([\w.]+)` fields in this order, )?(.*?),? (?:each a `([\w.]+)`, )?'
                     r'(?:(' + KIND_RE + r'),? )?(?:in this order, )?(?:each )?at "([^"]*/)" followed by (?:the field name|its own name)', seg)
    if g:
        names = re.findall(r"`(\w+)`", g.group(3))
        cls = g.group(2) or g.group(4)
        k = {"class": cls} if cls else kind_of(g.group(5))
        if g.group(1) and NUMBERS.get(g.group(1)) != len(names):
            fail(f"{binding}: group of {g.group(1)} names {len(names)}")
        return [dict(name=n, path=g.group(6) + n, **k) for n in names]
    # Two fields sharing a trailing remark: "`a` K at "p" and `b` K at "q", both taken through ..."
    m = re.fullmatch(r'(`\w+` .*? at "[^"]*") and (`\w+` .*? at "[^"]*"), both (?:taken through|looked up on) .*', seg)
    if m:
        return parse_field(m.group(1), binding) + parse_field(m.group(2), binding)
    m = re.fullmatch(r'`(\w+)` (`[\w.]+`|' + KIND_RE + r')(.*)', seg)
    if not m:
        return None
    name, k, rest = m.group(1), kind_of(m.group(2)), m.group(3)
    f = dict(name=name, path=name, **k)
    m2 = re.match(r' at "([^"]*)"', rest)
    if m2:
        f["path"] = m2.group(1)
        rest = rest[m2.end():]
    rest = rest.strip()
    if rest in ("", ", looked up on the child's scene object",
                ", taken through the child's scene object instead of its transform (the same component)",
                ", taken from the child's scene object", ", found by a component lookup on the child's scene object"):
        return [f]
    if rest.startswith("(not bound"):
        f["bound"] = False
        del f["path"]
        return [f]
    if rest in (", the one on the template root itself (no child lookup)", "on the template's root itself"):
        f["path"] = ""
        return [f]
    m4 = re.fullmatch(r': the first animator on an active scene object at or below the child "([^"]*)" '
                      r'\(the child itself first, then its subtree depth first\), bound before all the other fields'
                      r' although it is declared last', rest)
    if m4:
        f["path"] = m4.group(1)
        f["search"] = "firstAnimatorAtOrBelow"
        f["bindFirst"] = True
        return [f]
    m3 = re.fullmatch(r"on the same child as `(\w+)`", rest)
    if m3:
        f["sameAs"] = m3.group(1)
        return [f]
    return None


def parse_order(sentence, fields, binding):
    """A "Binding order: ..." sentence -> field indices in binding order."""
    names = [f["name"] for f in fields]
    s = sentence.strip().rstrip(".")
    m = re.fullmatch(r"as declared, except that `(\w+)` is bound (before|right after) `(\w+)`", s)
    if m:
        a, how, b = m.groups()
        order = [n for n in names if n != a]
        i = order.index(b)
        order.insert(i if how == "before" else i + 1, a)
        return [names.index(n) for n in order]
    m = re.fullmatch(r"as declared, except that `(\w+)` is bound last", s)
    if m:
        order = [n for n in names if n != m.group(1)] + [m.group(1)]
        return [names.index(n) for n in order]
    m = re.fullmatch(r"(.*?),? then the others as declared", s)
    if m:
        first = re.findall(r"`(\w+)`", m.group(1))
        order = first + [n for n in names if n not in first]
        return [names.index(n) for n in order]
    fail(f"{binding}: binding order not read: {sentence}")


def resolve_same(fields, binding):
    by = {f["name"]: f for f in fields}
    for f in fields:
        if "sameAs" in f:
            f["path"] = by[f.pop("sameAs")]["path"]


class ListReader:
    def __init__(self, title, text):
        self.title = title
        self.text = text
        self.bindings = []
        self.unread = []

    def base_for(self, rel):
        if "Tilemap/Prefabs" in self.data_intro:
            return "BuildOut/Tilemap/Prefabs/"
        if "BattlePrefabs" in self.data_intro and "/" not in rel:
            return "BuildOut/BattlePrefabs/"
        return "BuildOut/ScenePrefabs/"

    def read(self):
        data = self.text.split("**Data model**", 1)[1].split("**Edge cases", 1)[0]
        self.data_intro = data.strip().split("\n", 1)[0]
        list_default = None
        for line in data.split("\n"):
            line = line.strip()
            if not line:
                continue
            if re.search(r"bind nothing, all component bindings:", line):
                list_default = "component"
            # A bullet head names the variant of the items after it.
            head = line.split("`UIWrapper_", 1)[0]
            default = list_default
            if "panel bindings on `UIBase`" in head:
                default = "panel_constructed"
            elif "panel bindings on `HotBehaviour`" in head:
                default = "panel_added"
            elif "component bindings" in head:
                default = "component"
            for m in re.finditer(r"`(UIWrapper_\w+)` \(", line):
                name = m.group(1)
                start = m.end()
                end = next((i for i, _, d in unquoted(line, start) if d < 0), len(line))
                inner, i = line[start:end], end + 1
                if inner.startswith('"'):
                    pm = re.match(r'"([^"]+)"(?:, ([^;]*))?', inner)
                    variant = variant_of(pm.group(2) or "", default)
                    if not variant:
                        fail(f"{name}: no variant")
                    self.add(name, pm.group(1), variant, [])
                    continue
                parts = split_top(inner)
                variant = variant_of(parts[0])
                rel = parts[1].strip().strip('"')
                rest = line[i:]
                if not rest.startswith(": "):
                    fail(f"{name}: no field list")
                self.add(name, rel, variant, self.fields_of(name, rest[2:]))
                break  # an item with fields fills its line
        return self

    def fields_of(self, name, text):
        order_text = None
        flags = {}
        pre = "this binding has no root field and does not keep the instantiated template's root; "
        if text.startswith(pre):
            flags["noRootField"] = True
            text = text[len(pre):]
        if text.startswith("its field names do not follow the child names"):
            text = text.split("(the same component either way): ", 1)[1]
        mb = re.search(r"\. `(\w+)` is bound before `(\w+)`, the other fields in declaration order\.?$", text)
        if mb:
            text = text[:mb.start()] + f". Binding order: as declared, except that `{mb.group(1)}` is bound before `{mb.group(2)}`."
        mo = re.search(r"\. Binding order: (.*)$", text)
        if mo:
            order_text = mo.group(1)
            text = text[:mo.start()]
        fields = []
        for seg in split_top(text):
            got = parse_field(seg, name)
            if got is None:
                self.unread.append(f"{name}: {seg}")
                return fields
            fields.extend(got)
        resolve_same(fields, name)
        order = parse_order(order_text, fields, name) if order_text else None
        first = [i for i, f in enumerate(fields) if f.pop("bindFirst", False)]
        if first:
            order = first + [i for i in range(len(fields)) if i not in first]
        return (fields, order, flags)

    def add(self, name, rel, variant, parsed):
        b = {"name": name, "path": self.base_for(rel) + rel, "variant": variant}
        fields, order, flags = parsed if isinstance(parsed, tuple) else ([], None, {})
        for f in fields:
            f.setdefault("bound", True)
        if fields:
            b["fields"] = fields
        if order and order != list(range(len(fields))):
            b["order"] = order
        if flags.get("noRootField"):
            b["noRootField"] = True
        self.bindings.append(b)


def num(s):
    s = s.replace(",", "")
    return int(s) if s.isdigit() else NUMBERS[s.lower()]


def stated_totals(text):
    """The totals a list states about itself (None where it states none)."""
    flat = re.sub(r"\s+", " ", text.split("**Data model**", 1)[0])
    want = {"bindings": None, "withFields": None, "fields": None, "boundFields": None,
            "plain": None, "component": None, "panel": None}
    m = re.search(r"(?:holds|Of the|lists the|All) (\d+) (?:bindings|are plain)", flat)
    if m:
        want["bindings"] = num(m.group(1))
    m = (re.search(r"(?:\. |; )(\w+(?:-\w+)?) of them bind (?:children|at least one child)", flat)
         or re.search(r"(\d+) bind at least one child", flat))
    if m:
        want["withFields"] = num(m.group(1))
    else:
        m = re.search(r"Of the \d+ bindings, ([^.]*)\.", flat)
        if m:
            total = 0
            for count, note in re.findall(r"(\d+) (?:are|is) [^(,]*?bindings?(?: on `\w+`)?(?: \(([^)]*)\))?", m.group(1)):
                mm = re.match(r"(\d+|one|all) (?:of them )?binds? children", note or "")
                if mm:
                    total += int(count) if mm.group(1) == "all" else num(mm.group(1))
            want["withFields"] = total
    m = re.search(r"([\d,]+) fields(?: in all)?(?:,? of which (\d+) are bound)?", flat)
    if m:
        want["fields"] = num(m.group(1))
        want["boundFields"] = num(m.group(2)) if m.group(2) else (want["fields"] if "every declared field is bound" in flat else None)
    head = " ".join(re.findall(r"(?:holds|Of the|lists the|All) \d+ (?:bindings|are plain)[^.]*", flat))
    for kind in ("plain", "component", "panel"):
        m = re.search(r"(\d+) (?:are |is )?(?:a )?" + kind + " bindings?", head)
        if m:
            want[kind] = num(m.group(1))
    return want


VARIANTS = ("plain", "component", "panel_constructed", "panel_added", "panel_reused")


def counts(bs):
    return {"bindings": len(bs), "withFields": sum(1 for b in bs if b.get("fields")),
            "fields": sum(len(b.get("fields", [])) for b in bs),
            "boundFields": sum(1 for b in bs for f in b.get("fields", []) if f["bound"]),
            "plain": sum(1 for b in bs if b["variant"] == "plain"),
            "component": sum(1 for b in bs if b["variant"] == "component"),
            "panel": sum(1 for b in bs if b["variant"].startswith("panel"))}


def check_grand_totals(rules, totals):
    flat = re.sub(r"\s+", " ", rules)
    m = re.search(r"declare ([\d,]+) fields to bind, and ([\d,]+) of them are bound", flat)
    stated = {"bindings": num(re.search(r"Each of (\d+) UI templates", flat).group(1)),
              "fields": num(m.group(1)), "boundFields": num(m.group(2))}
    names = {"plain binding": "plain", "component binding": "component", "panel binding, constructed": "panel_constructed",
             "panel binding, added as a component": "panel_added",
             "panel binding, reused or added as a component": "panel_reused"}
    for row, v in names.items():
        mm = re.search(r"\| " + re.escape(row) + r" \| [^|]+ \| (\d+) \| (\d+) \| (\d+) \|", flat)
        if int(mm.group(1)) != totals["variants"][v] or int(mm.group(2)) != totals["variantsWithFields"][v]:
            fail(f"variant {v}: stated {mm.group(1)}/{mm.group(2)}, read {totals['variants'][v]}/{totals['variantsWithFields'][v]}")
    for k, v in stated.items():
        if v != totals[k]:
            fail(f"grand total {k}: stated {v}, read {totals[k]}")
    totals["stated"] = stated


def main():
    src = sys.argv[1]
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(HERE, "..", "..", "ui", "bindings", "catalogue.json")
    text = open(src, encoding="utf-8").read()
    # Sections are "# " headings; the lists are the ones headed "Bindings of ...",
    # the rules the one that states the grand totals.
    pieces = re.split(r"^# (.*)$", text, flags=re.M)
    lists, unread, rules = [], [], None
    for i in range(1, len(pieces), 2):
        heading, body = pieces[i], pieces[i + 1]
        title = heading.split(": ", 1)[-1]
        if "UI templates has one binding class" in body:
            rules = body
        if not title.startswith("Bindings of "):
            continue
        r = ListReader(title, body).read()
        unread += r.unread
        lists.append((title, body, r.bindings))
    if rules is None:
        fail("no section states the grand totals")
    if unread:
        fail("phrases not read:\n  " + "\n  ".join(unread))
    every, seen, groups, problems = [], set(), [], []
    for title, body, bs in lists:
        got = counts(bs)
        want = stated_totals(body)
        for k, v in want.items():
            if v is not None and v != got[k]:
                problems.append(f"{title}: {k} stated {v}, read {got[k]}")
        groups.append({"list": title, "stated": want, "read": got})
        for b in bs:
            if b["name"] in seen:
                fail("twice: " + b["name"])
            seen.add(b["name"])
            every.append(b)
    if problems:
        fail("totals differ:\n  " + "\n  ".join(problems))
    totals = counts(every)
    totals["variants"] = {v: sum(1 for b in every if b["variant"] == v) for v in VARIANTS}
    totals["variantsWithFields"] = {v: sum(1 for b in every if b["variant"] == v and b.get("fields")) for v in VARIANTS}
    check_grand_totals(rules, totals)
    every.sort(key=lambda b: b["path"])
    doc = {"format": "zr.bindings/1", "totals": totals, "lists": groups, "bindings": every}
    with open(out, "w", encoding="utf-8") as f:
        f.write(dump(doc))
    print(json.dumps(totals))


def dump(doc):
    """One binding per line group, one field per line: easy to review and diff."""
    lines = ["{", f'  "format": {json.dumps(doc["format"])},', f'  "totals": {json.dumps(doc["totals"])},', '  "lists": [']
    lines.append(",\n".join("    " + json.dumps(g, ensure_ascii=False) for g in doc["lists"]))
    lines.append("  ],")
    lines.append('  "bindings": [')
    items = []
    for b in doc["bindings"]:
        head = {k: v for k, v in b.items() if k != "fields"}
        if "fields" not in b:
            items.append("    " + json.dumps(head, ensure_ascii=False))
            continue
        s = "    " + json.dumps(head, ensure_ascii=False)[:-1] + ', "fields": [\n'
        s += ",\n".join("      " + json.dumps(f, ensure_ascii=False) for f in b["fields"])
        s += "]}"
        items.append(s)
    lines.append(",\n".join(items))
    lines.append("  ]")
    lines.append("}")
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    main()
