#!/usr/bin/env python3
"""Turns the UI template catalogue (ui/bindings/catalogue.json) into the
binding classes, their registration, a table of every binding for the tests
and one skeleton template per binding (exactly the children it binds).

  generate_bindings.py --source DIR --out DIR --skeletons DIR [--list | --inputs]

Bindings named in ui/bindings/handwritten.txt are written by hand: no class is
made for them (their skeletons and test entries still are). Field classes come
from ui/bindings/field_classes.txt; a class not listed there is not built yet,
and its fields are found by class name. An authored template in the built-in
resources wins over its skeleton. Output is deterministic, and a file whose
content did not change is not rewritten, so nothing rebuilds needlessly.
"""
import argparse
import json
import os
import sys

# Translation units the class bodies and the test table are spread over: each
# compiles well within 30 s and 1 GB at -O2, so a parallel build stays lean.
UNITS = 32
TABLE_UNITS = 8


def unit_weight(b):
    # A class costs the compiler about as much as ten of its fields.
    return 10 + len(b.get("fields", []))

CPP_KEYWORDS = set("""alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t
char32_t class compl concept const consteval constexpr constinit const_cast continue co_await co_return co_yield
decltype default delete do double dynamic_cast else enum explicit export extern false float for friend goto if inline
int long mutable namespace new noexcept not not_eq nullptr operator or or_eq private protected public register
reinterpret_cast requires return short signed sizeof static static_assert static_cast struct switch template this
thread_local throw true try typedef typeid typename union unsigned using virtual void volatile wchar_t while xor
xor_eq""".split())

ENGINE = {  # kind: (C++ type, header, template component type)
    "Text": ("::eng::Text", "engine/ui/widgets.h", "Text"),
    "Image": ("::eng::Image", "engine/ui/widgets.h", "Image"),
    "RawImage": ("::eng::RawImage", "engine/ui/widgets.h", "RawImage"),
    "Button": ("::eng::Button", "engine/ui/widgets.h", "Button"),
    "Toggle": ("::eng::Toggle", "engine/ui/toggle.h", "Toggle"),
    "InputField": ("::eng::InputField", "engine/ui/input_field.h", "InputField"),
    "Dropdown": ("::eng::Dropdown", "engine/ui/dropdown.h", "Dropdown"),
    "Slider": ("::eng::Slider", "engine/ui/slider.h", "Slider"),
    "LayoutRect": ("::eng::LayoutRect", "engine/ui/rect.h", "LayoutRect"),
    "CanvasGroup": ("::eng::CanvasGroup", "engine/ui/canvas.h", "CanvasGroup"),
    "Animator": ("::eng::Animator", "engine/anim_events.h", "Animator"),
}
BASES = {"component": "::UIBase", "panel_constructed": "::UIBase", "panel_reused": "::UIBase",
         "panel_added": "::HotBehaviour"}
VARIANT_ENUM = {"plain": "Plain", "component": "Component", "panel_constructed": "ConstructedPanel",
                "panel_added": "AddedPanel", "panel_reused": "ReusedPanel"}


def read_table(path, min_cols):
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].split()
            if line:
                if len(line) < min_cols:
                    sys.exit(f"{path}: short line: {' '.join(line)}")
                rows.append(line)
    return rows


def member(name):
    return name + "_" if name in CPP_KEYWORDS else name


def group_of(path):
    parts = path.split("/")
    if parts[1] == "ScenePrefabs":
        return parts[2]
    return {"Tilemap": "Tilemap", "BattlePrefabs": "Battle"}[parts[1]]


def cstr(s):
    return json.dumps(s, ensure_ascii=False)


class Gen:
    def __init__(self, src):
        self.src = src
        with open(os.path.join(src, "ui/bindings/catalogue.json"), encoding="utf-8") as f:
            self.cat = json.load(f)
        self.bindings = self.cat["bindings"]
        self.by_name = {b["name"]: b for b in self.bindings}
        self.classes = {}
        for row in read_table(os.path.join(src, "ui/bindings/field_classes.txt"), 4):
            name, cpp, header, how = row[:4]
            extra = [r for r in row[4:] if not r.startswith("binds=")]
            binds = [r[len("binds="):] for r in row[4:] if r.startswith("binds=")]
            self.classes[name] = {"cpp": cpp, "header": header, "how": how,
                                  "template": extra[0] if extra else name,
                                  "binds": binds[0] if binds else None}
        self.handwritten = {}
        for row in read_table(os.path.join(src, "ui/bindings/handwritten.txt"), 2):
            self.handwritten[row[0]] = {"header": row[1], "lenient": "lenient" in row[2:]}
        for name in self.handwritten:
            if name not in self.by_name:
                sys.exit(f"handwritten.txt: {name} is not in the catalogue")
        self.generated = [b for b in self.bindings if b["name"] not in self.handwritten]
        self.groups = {}
        for b in self.generated:
            self.groups.setdefault(group_of(b["path"]), []).append(b)

    # What a field is in C++: (member type, table entry, header or None, pending class or None)
    def field_code(self, b, f):
        W = b["name"]
        m = member(f["name"])
        if "kind" in f:
            k = f["kind"]
            if k == "GameObject":
                t, h, maker = "::eng::Ref<::eng::SceneObject>", None, "GameObjectAt"
            elif k == "Transform":
                t, h, maker = "::eng::Ref<::eng::Transform>", None, "TransformAt"
            else:
                t, h = "::eng::Ref<%s>" % ENGINE[k][0], ENGINE[k][1]
                maker = "FirstAnimatorAt" if f.get("search") == "firstAnimatorAtOrBelow" else "ComponentAt"
            pending = None
        else:
            cls = f["class"]
            if cls in self.by_name:  # another binding
                t, h, maker, pending = "::Hot<::UIWrapper::%s>" % cls, None, "ScriptAt", None
            elif cls in self.classes:
                c = self.classes[cls]
                h, pending = c["header"], None
                if c["how"] == "component":
                    t, maker = "::eng::Ref<%s>" % c["cpp"], "ComponentAt"
                else:
                    t, maker = "::Hot<%s>" % c["cpp"], "ScriptAt"
            else:
                t, h, maker, pending = "::Hot<::HotBehaviour>", None, "ScriptNamedAt", cls
        if not f["bound"]:
            entry = "NotBound<%s>(%s)" % (W, cstr(f["name"]))
        elif maker == "ScriptNamedAt":
            entry = "ScriptNamedAt(&%s::%s, %s, %s, %s)" % (W, m, cstr(f["name"]), cstr(f["path"]), cstr(pending))
        else:
            path = "kRoot" if f["path"] == "" else cstr(f["path"])
            entry = "%s(&%s::%s, %s, %s)" % (maker, W, m, cstr(f["name"]), path)
        return t, entry, h, pending

    def headers_of(self, bs):
        hs = set()
        for b in bs:
            for f in b.get("fields", []):
                h = self.field_code(b, f)[2]
                if h:
                    hs.add(h)
                if "class" in f and f["class"] in self.by_name:
                    hs.add(self.header_of_binding(f["class"]))
        return hs

    def header_of_binding(self, name):
        if name in self.handwritten:
            return self.handwritten[name]["header"]
        return "ui/bindings/generated/%s.h" % group_of(self.by_name[name]["path"])

    def class_decl(self, b):
        W, v = b["name"], b["variant"]
        full = "UIWrapper." + W
        out = []
        fields = ["    %s %s;" % (self.field_code(b, f)[0], member(f["name"])) for f in b.get("fields", [])]
        if v == "plain":
            keeps = "" if b.get("noRootField") else ""
            base = "PlainBinding<%s%s>" % (W, ", false" if b.get("noRootField") else keeps)
            out.append("struct %s : %s {" % (W, base))
            out.append("    static constexpr const char* kClassName = %s;" % cstr(full))
            out.append("    static constexpr const char* PATH = %s;" % cstr(b["path"]))
            out += fields
            out.append("    static const Fields<%s>& BindingFields();" % W)
            out.append("};")
            return out
        base = BASES[v]
        out.append("class %s : public %s {" % (W, base))
        out.append("    ZR_CLASS_NO_MEMBERS(%s, %s, %s)" % (W, base, cstr(full)))
        out.append("")
        out.append("public:")
        out.append("    static constexpr const char* PATH = %s;" % cstr(b["path"]))
        out += fields
        if v == "panel_constructed":
            out.append("    %s();" % W)
        out.append("    static std::shared_ptr<%s> CreateWrapper();" % W)
        out.append("    static const Fields<%s>& BindingFields();" % W)
        out.append("")
        if v == "component":
            out.append("protected:")
            out.append("    void OnCreate() override;")
        else:
            out.append("private:")
            out.append("    void InitPanel();")
        out.append("};")
        return out

    def class_body(self, b):
        W, v = b["name"], b["variant"]
        out = []
        entries = [self.field_code(b, f)[1] for f in b.get("fields", [])]
        order = b.get("order")
        out.append("const Fields<%s>& %s::BindingFields() {" % (W, W))
        if entries:
            out.append("    static const Fields<%s> table{{" % W)
            out += ["        %s," % e for e in entries]
            out.append("    }%s};" % (", {%s}" % ", ".join(map(str, order)) if order else ""))
        else:
            out.append("    static const Fields<%s> table{{}};" % W)
        out.append("    return table;")
        out.append("}")
        if v == "component":
            out.append("std::shared_ptr<%s> %s::CreateWrapper() { return CreateComponent<%s>(); }" % (W, W, W))
            out.append("void %s::OnCreate() { BindScript(*this); }" % W)
        elif v in ("panel_added", "panel_reused"):
            maker = "AddPanel" if v == "panel_added" else "ReuseOrAddPanel"
            out.append("std::shared_ptr<%s> %s::CreateWrapper() {" % (W, W))
            out.append("    auto panel = %s<%s>();" % (maker, W))
            out.append("    panel->InitPanel();")
            out.append("    return panel;")
            out.append("}")
            out.append("void %s::InitPanel() { BindScript(*this); }" % W)
        elif v == "panel_constructed":
            out.append("%s::%s() {" % (W, W))
            out.append("    ConstructPanel(*this);")
            out.append("    InitPanel();")
            out.append("}")
            out.append("std::shared_ptr<%s> %s::CreateWrapper() { return std::make_shared<%s>(); }" % (W, W, W))
            out.append("void %s::InitPanel() { BindScript(*this); }" % W)
        return out

    def files(self):
        """(relative path, content) of every generated source."""
        out = []
        names = sorted(self.groups)
        for g in names:
            bs = self.groups[g]
            hs = sorted(self.headers_of(bs) - {"ui/bindings/generated/%s.h" % g})
            lines = ["#pragma once", "// Made by tools/bindings/generate_bindings.py from ui/bindings/catalogue.json; do not edit.",
                     "// The bindings of the %s templates." % g, "#include <memory>", "",
                     '#include "framework/HotBehaviour.h"', '#include "ui/bindings/UIWrapperBinding.h"',
                     '#include "ui/core/UIBase.h"']
            lines += ['#include "%s"' % h for h in hs]
            lines += ["", "namespace UIWrapper {", ""]
            # A binding used as another's field type comes first.
            ordered = sorted(bs, key=lambda b: (not self.used_as_field(b["name"]), b["name"]))
            for b in ordered:
                lines += self.class_decl(b) + [""]
            lines += ["}  // namespace UIWrapper", ""]
            out.append(("ui/bindings/generated/%s.h" % g, "\n".join(lines)))
        all_lines = ["#pragma once", "// Made by tools/bindings/generate_bindings.py; do not edit.",
                     "// Every binding of the catalogue, generated or written by hand."]
        hw = sorted({v["header"] for v in self.handwritten.values()})
        all_lines += ['#include "%s"' % h for h in hw]
        all_lines += ['#include "ui/bindings/generated/%s.h"' % g for g in names]
        out.append(("ui/bindings/generated/AllBindings.h", "\n".join(all_lines) + "\n"))
        # Class bodies, group by group, cut into units of about equal size.
        ordered = [b for g in names for b in self.groups[g]]
        units = chunks(ordered, UNITS, unit_weight)
        for i, bs in enumerate(units):
            lines = ["// Made by tools/bindings/generate_bindings.py; do not edit."]
            lines += ['#include "ui/bindings/generated/%s.h"' % g for g in sorted({group_of(b["path"]) for b in bs})]
            lines += ["", "namespace UIWrapper {", ""]
            scripts = []
            for b in bs:
                lines += self.class_body(b) + [""]
                if b["variant"] not in ("plain", "panel_constructed"):
                    scripts.append(b["name"])
            lines += ["void RegisterGeneratedBindings%d() {" % i]
            lines += ["    eng::rt::register_class<%s>();" % n for n in scripts]
            lines += ["}", "", "}  // namespace UIWrapper", ""]
            out.append(("ui/bindings/generated/bindings_%d.cpp" % i, "\n".join(lines)))
        reg = ["// Made by tools/bindings/generate_bindings.py; do not edit.",
               '#include "ui/bindings/generated/Register.h"', "", "namespace UIWrapper {"]
        reg += ["void RegisterGeneratedBindings%d();" % i for i in range(len(units))]
        reg += ["}  // namespace UIWrapper", "", "void RegisterGeneratedBindingClasses() {"]
        reg += ["    UIWrapper::RegisterGeneratedBindings%d();" % i for i in range(len(units))]
        reg += ["}", ""]
        out.append(("ui/bindings/generated/register.cpp", "\n".join(reg)))
        out.append(("ui/bindings/generated/Register.h",
                    "#pragma once\n// Made by tools/bindings/generate_bindings.py; do not edit.\n"
                    "// Registers the generated bindings that are scripts (component and panel bindings).\n"
                    "void RegisterGeneratedBindingClasses();\n"))
        out += self.test_table()
        return out

    def used_as_field(self, name):
        return any(f.get("class") == name for b in self.bindings for f in b.get("fields", []))

    def test_table(self):
        """The test table: rows of constant data, one small creating function per
        binding, cut into units in catalogue order; Entries() reads the rows."""
        head = "// Made by tools/bindings/generate_bindings.py; do not edit."
        listed = [b for b in self.bindings if not self.handwritten.get(b["name"], {}).get("lenient")]
        parts = chunks(listed, TABLE_UNITS, unit_weight)
        out = []
        for i, bs in enumerate(parts):
            lines = [head, "// Part %d of the catalogue's bindings: how to create each and the state of each field." % i,
                     '#include "tests/ui/catalogue_table.h"', ""]
            lines += ['#include "%s"' % h for h in sorted({self.header_of_binding(b["name"]) for b in bs})]
            lines += ["", "namespace catalogue_table {", "", "using namespace UIWrapper;", "", "namespace {", ""]
            for b in bs:
                W, v = b["name"], b["variant"]
                lines.append("Made Make_%s(eng::Transform* parent) {" % W)
                lines.append("    Made m;")
                if v == "plain":
                    lines.append("    auto w = %s::CreateWrapper(parent);" % W)
                    lines.append("    (void)w;")
                else:
                    lines.append("    (void)parent;")
                    lines.append("    auto w = %s::CreateWrapper();" % W)
                    lines.append("    m.root = w->gameObject;")
                    if v == "component":
                        lines.append("    m.script = w.get();")
                for f in b.get("fields", []):
                    _, _, _, pending = self.field_code(b, f)
                    state = "NotBound" if not f["bound"] else ("Pending" if pending else "Bound")
                    lines.append("    Report(m, %s, %s, !(w->%s == nullptr), FieldState::%s);" % (
                        cstr(f["name"]), cstr(f.get("class", f.get("kind"))), member(f["name"]), state))
                lines.append("    return m;")
                lines.append("}")
                lines.append("")
            lines += ["}  // namespace", "", "const Row kPart%d[] = {" % i]
            for b in bs:
                W = b["name"]
                lines.append("    {%s, %s, Variant::%s, %s, &Make_%s}," % (
                    cstr(W), cstr(b["path"]), VARIANT_ENUM[b["variant"]],
                    "true" if W in self.handwritten else "false", W))
            lines += ["};", "", "std::span<const Row> Part%d() { return kPart%d; }" % (i, i), "",
                      "}  // namespace catalogue_table", ""]
            out.append(("ui/bindings/generated/catalogue_table_%d.cpp" % i, "\n".join(lines)))
        lines = [head, "// Every binding of the catalogue, in catalogue order, from the parts' rows.",
                 '#include "tests/ui/catalogue_table.h"', "", "namespace catalogue_table {", ""]
        lines += ["std::span<const Row> Part%d();" % i for i in range(len(parts))]
        lines += ["", "void Report(Made& m, const char* name, const char* type, bool set, FieldState state) {",
                  "    m.fields.push_back({name, type, set, state});", "}",
                  "", "const std::vector<Entry>& Entries() {",
                  "    static const std::vector<Entry> entries = [] {",
                  "        std::vector<Entry> all;",
                  "        for (std::span<const Row> part : {%s})" % ", ".join("Part%d()" % i for i in range(len(parts))),
                  "            for (const Row& r : part) all.push_back({r.name, r.path, r.variant, r.handwritten, r.make});",
                  "        return all;", "    }();", "    return entries;", "}", "", "}  // namespace catalogue_table", ""]
        out.append(("ui/bindings/generated/catalogue_table.cpp", "\n".join(lines)))
        return out

    # Skeleton templates: the children each binding binds, with what it takes from them.
    def skeleton(self, b, node=None, seen=()):
        root = node if node is not None else {"name": b["path"].rsplit("/", 1)[1][:-len(".prefab")]}
        if node is None and b["variant"] == "component":
            add_component(root, {"type": "HotBehaviourRef", "hotBehaviourName": "UIWrapper." + b["name"]})
        for f in b.get("fields", []):
            if not f["bound"]:
                continue
            n = root
            for seg in [s for s in f["path"].split("/") if s] if f["path"] else []:
                kids = n.setdefault("children", [])
                nxt = next((k for k in kids if k["name"] == seg), None)
                if nxt is None:
                    nxt = {"name": seg}
                    kids.append(nxt)
                n = nxt
            comp = self.skeleton_component(f)
            if comp:
                add_component(n, comp)
            if "class" in f and f["class"] in self.by_name and f["class"] not in seen:
                inner = self.by_name[f["class"]]
                if inner["variant"] == "component":
                    add_component(n, {"type": "HotBehaviourRef", "hotBehaviourName": "UIWrapper." + inner["name"]})
                self.skeleton(inner, n, seen + (b["name"],))
            # A script that binds a template of its own on its object needs that template's children.
            c = self.classes.get(f.get("class"))
            if c and c["binds"] and c["binds"] in self.by_name and c["binds"] not in seen:
                self.skeleton(self.by_name[c["binds"]], n, seen + (b["name"],))
        return root

    def skeleton_component(self, f):
        if "kind" in f:
            return {"type": ENGINE[f["kind"]][2]} if f["kind"] in ENGINE else None
        cls = f["class"]
        if cls in self.by_name:
            return None
        c = self.classes.get(cls)
        if not c:
            return None  # not built yet: the child stays bare
        if c["how"] == "component":
            return {"type": c["template"]}
        return {"type": "HotBehaviourRef", "hotBehaviourName": c["template"]}

    def authored(self):
        """The templates authored under the built-in resources, by catalogue path."""
        return [b["path"] for b in self.bindings if os.path.exists(os.path.join(self.src, "resources", b["path"]))]

    def skeletons(self):
        """(path below the built-in root, content) of every template."""
        out = []
        for b in self.bindings:
            authored = os.path.join(self.src, "resources", b["path"])
            if os.path.exists(authored):
                with open(authored, encoding="utf-8") as f:
                    out.append((b["path"], f.read()))
                continue
            doc = {"format": "zr.template/1", "root": self.skeleton(b)}
            out.append((b["path"], json.dumps(doc, ensure_ascii=False, separators=(",", ":")) + "\n"))
        return out


def chunks(items, n, weight):
    """`items` in order, cut into at most n runs of about equal total weight."""
    total = sum(weight(x) for x in items)
    runs, run, acc = [], [], 0
    for x in items:
        run.append(x)
        acc += weight(x)
        if acc * n >= total * (len(runs) + 1) and len(runs) < n - 1:
            runs.append(run)
            run = []
    if run:
        runs.append(run)
    return runs


def add_component(node, comp):
    comps = node.setdefault("components", [])
    if comp not in comps:
        comps.append(comp)


def write_if_changed(path, content):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == content:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(content)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--source", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--skeletons")
    ap.add_argument("--list", action="store_true",
                    help="print every file it writes (the build's outputs), separated by ';'")
    ap.add_argument("--inputs", action="store_true",
                    help="print the authored templates it copies (inputs besides the tables), separated by ';'")
    a = ap.parse_args()
    g = Gen(a.source)
    if a.inputs:
        print(";".join(os.path.join(a.source, "resources", p) for p in g.authored()), end="")
        return
    outputs = [(os.path.join(a.out, p), content) for p, content in g.files()]
    if a.skeletons:
        outputs += [(os.path.join(a.skeletons, p), content) for p, content in g.skeletons()]
    if a.list:
        print(";".join(p for p, _ in outputs), end="")
        return
    for p, content in outputs:
        write_if_changed(p, content)


if __name__ == "__main__":
    main()
