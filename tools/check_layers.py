#!/usr/bin/env python3
"""The layer check of the game library.

Reads the layer order and the allowed exceptions from tools/layers.txt, finds
every quoted include of a game source that reaches a layer above its own and
fails unless the include is an allowed exception. An exception that matches
nothing fails too, so the list only shrinks. The sources the build generates
(the UI template bindings, tools/bindings/generate_bindings.py) are made in
memory from the tree's catalogue and checked at the path they are included by,
so the check covers every compiled source without a build.

  tools/check_layers.py               check (exit 1 on an upward include)
  tools/check_layers.py --report      also count upward includes per folder
                                      pair and print the largest include cycle
                                      of compilation units (a header and its
                                      source are one unit)
  --root DIR --layers FILE            another tree or order (its own test)
"""
import argparse
import collections
import fnmatch
import os
import re
import runpy
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCES = ('.h', '.hpp', '.cpp')


class Layers:
    """The order: each line one layer, bottom first, of folder prefixes; the
    longest listed prefix of a path decides its layer."""

    def __init__(self, path):
        self.rank = {}        # prefix -> layer index
        self.exceptions = []  # (line, source glob, target glob)
        section = None
        reason = False  # a comment stands above the current group of lines
        with open(path, encoding='utf-8') as f:
            for number, raw in enumerate(f, 1):
                line = raw.split('#', 1)[0].strip()
                if not line:
                    if not raw.strip():
                        reason = False
                    elif raw.strip().startswith('#'):
                        reason = True
                    continue
                if line in ('[order]', '[exceptions]'):
                    section = line
                    continue
                if section == '[order]':
                    index = len(set(self.rank.values()))
                    for prefix in line.split():
                        if not prefix.endswith('/'):
                            sys.exit(f'{path}:{number}: a layer lists folders ending in "/": {prefix}')
                        if prefix in self.rank:
                            sys.exit(f'{path}:{number}: {prefix} is listed twice')
                        self.rank[prefix] = index
                elif section == '[exceptions]':
                    parts = line.split('->')
                    if len(parts) != 2 or not (reason or '#' in raw):
                        sys.exit(f'{path}:{number}: an exception reads "source -> target  # reason", '
                                 'or stands in a group under a comment giving the reason')
                    self.exceptions.append((number, parts[0].strip(), parts[1].strip()))
                else:
                    sys.exit(f'{path}:{number}: outside [order] / [exceptions]')

    def prefix(self, path):
        best = None
        for p in self.rank:
            if path.startswith(p) and (best is None or len(p) > len(best)):
                best = p
        return best

    def layer(self, path):
        p = self.prefix(path)
        return None if p is None else self.rank[p]


def sources(root, layers):
    tops = sorted({p.split('/')[0] for p in layers.rank})
    for top in tops:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames.sort()
            for name in sorted(filenames):
                if name.endswith(SOURCES):
                    yield os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, '/')


def generated_sources(root):
    """{path it is included by: text} of every source the binding generator
    makes from the tree's catalogue; none where the tree has no generator."""
    script = os.path.join(root, 'tools', 'bindings', 'generate_bindings.py')
    if not os.path.exists(script) or not os.path.exists(os.path.join(root, 'ui', 'bindings', 'catalogue.json')):
        return {}
    generator = runpy.run_path(script, run_name='generate_bindings')
    return {path: text for path, text in generator['Gen'](root).files() if path.endswith(SOURCES)}


def includes(root, path, generated):
    if path in generated:
        lines = generated[path].splitlines()
    else:
        with open(os.path.join(root, path), encoding='utf-8', errors='replace') as f:
            lines = f.readlines()
    for number, line in enumerate(lines, 1):
        m = INCLUDE.match(line)
        if m:
            yield number, m.group(1)


def unit(path):
    return os.path.splitext(path)[0]


def largest_cycle(edges):
    """The largest strongly connected set of units."""
    return max(cycles(edges), key=len, default=[])


def cycles(edges):
    """Every strongly connected set of two units or more, each sorted
    (iterative Tarjan)."""
    index, low, on, stack, found = {}, {}, set(), [], []
    counter = 0
    for start in sorted(edges):
        if start in index:
            continue
        work = [(start, iter(sorted(edges[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on.add(start)
        while work:
            v, it = work[-1]
            advanced = False
            for w in it:
                if w not in index:
                    index[w] = low[w] = counter
                    counter += 1
                    stack.append(w)
                    on.add(w)
                    work.append((w, iter(sorted(edges.get(w, ())))))
                    advanced = True
                    break
                if w in on:
                    low[v] = min(low[v], index[w])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[v])
            if low[v] == index[v]:
                comp = []
                while True:
                    w = stack.pop()
                    on.discard(w)
                    comp.append(w)
                    if w == v:
                        break
                if len(comp) > 1:
                    found.append(sorted(comp))
    return found


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description='Checks that no game include runs up the layer order.')
    ap.add_argument('--root', default=os.path.dirname(here))
    ap.add_argument('--layers', default=os.path.join(here, 'layers.txt'))
    ap.add_argument('--report', action='store_true')
    args = ap.parse_args(argv)
    layers = Layers(args.layers)

    upward, used, pairs = [], set(), collections.Counter()
    edges = collections.defaultdict(set)
    generated = generated_sources(args.root)
    generated_units = {unit(p) for p in generated}
    for path in list(sources(args.root, layers)) + sorted(generated):
        own = layer_of_source = layers.layer(path)
        edges.setdefault(unit(path), set())
        for number, target in includes(args.root, path, generated):
            if target not in generated and not os.path.exists(os.path.join(args.root, target)):
                continue  # a library or system header
            if unit(target) != unit(path):
                edges[unit(path)].add(unit(target))
            other = layers.layer(target)
            if own is None or other is None or other <= layer_of_source:
                continue
            pairs[(layers.prefix(path), layers.prefix(target))] += 1
            allowed = [e for e in layers.exceptions
                       if fnmatch.fnmatchcase(path, e[1]) and fnmatch.fnmatchcase(target, e[2])]
            used.update(e[0] for e in allowed)
            if not allowed:
                upward.append(f'{path}:{number}: includes {target} ({layers.prefix(target)} is above '
                              f'{layers.prefix(path)})')

    if args.report:
        print(f'{len(edges)} sources read, {len(generated)} of them generated '
              '(the UI template bindings, made from the catalogue)')
        print(f'{sum(pairs.values())} upward includes (allowed ones counted), per folder pair:')
        for (a, b), n in sorted(pairs.items(), key=lambda x: (-x[1], x[0])):
            print(f'  {n:4d}  {a} -> {b}')
        def spans(cycle):
            return sorted({u.split('/')[0] for u in cycle}), {layers.layer(u) for u in cycle}

        cycle = largest_cycle(edges)
        folders, ranks = spans(cycle)
        print(f'{len(edges)} units; the largest include cycle holds {len(cycle)} units in '
              f'{len(folders)} folders: {" ".join(folders)} ({len(ranks)} layers)')
        # A cycle across layers needs an upward include: of the written sources
        # every cycle stays in one layer unless an exception lets it out.
        written = {u: {w for w in vs if w not in generated_units}
                   for u, vs in edges.items() if u not in generated_units}
        found = cycles(written)
        cycle = max(found, key=len, default=[])
        folders, _ = spans(cycle)
        across = [c for c in found if len(spans(c)[1]) > 1]
        print(f'written sources only: the largest include cycle holds {len(cycle)} units in '
              f'{len(folders)} folders: {" ".join(folders)}; {len(across)} cycles span more than one layer')
        for c in across:
            print(f'  across layers: {" ".join(c)}')

    stale = [e for e in layers.exceptions if e[0] not in used]
    for number, src, dst in stale:
        print(f'{args.layers}:{number}: the exception {src} -> {dst} matches no upward include; remove it')
    for line in upward:
        print(line)
    if upward:
        print(f'{len(upward)} includes run up the layer order (see docs/ARCHITECTURE.md, Layers): '
              'reach the higher layer through a hook it registers at start-up')
    return 1 if upward or stale else 0


if __name__ == '__main__':
    sys.exit(main())
