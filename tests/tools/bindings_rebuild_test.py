#!/usr/bin/env python3
"""An incremental build after one catalogue entry changes rebuilds the units
that use the changed binding, in that same build, and only those.

A copy of the tree is configured in a scratch folder, each unit compiled alone
and unoptimised, and two objects are built: the binding's generated unit and
the registration. One field of the binding then takes another class, which changes
only the binding's header (its unit's table reads the same). One build of the
two objects must rebuild exactly those that include the header, after which
nothing is left to do.

  bindings_rebuild_test.py --source DIR --ninja NINJA [--cmake CMAKE] [-- <more cmake -D args>]
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ARGS = None


def run(*cmd, cwd=None):
    p = subprocess.run(cmd, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if p.returncode != 0:
        raise AssertionError(f'{" ".join(cmd)} failed:\n{p.stdout[-4000:]}')
    return p.stdout


def read_rows(path):
    with open(path, encoding='utf-8') as f:
        return [line.split('#', 1)[0].split() for line in f if line.split('#', 1)[0].strip()]


class BindingsRebuildTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix='bindings-rebuild-')
        self.src = os.path.join(self.tmp, 'src')
        top = os.path.abspath(ARGS.source)
        shutil.copytree(top, self.src, symlinks=True,
                        ignore=lambda d, names: [n for n in names if os.path.abspath(d) == top
                                                 and (n.startswith('build') or n == '.git')])
        self.build = os.path.join(self.src, 'build')
        # Each unit compiled alone and unoptimised: two small objects to build.
        run(ARGS.cmake, '-S', self.src, '-B', self.build, '-G', 'Ninja', f'-DCMAKE_MAKE_PROGRAM={ARGS.ninja}',
            '-DCMAKE_BUILD_TYPE=Debug', '-DCMAKE_CXX_FLAGS_DEBUG=-O0 -g0', '-DZR_UNITY=OFF', '-DZR_PCH=OFF',
            '-DZR_BENCH=OFF', *ARGS.cmake_args)

    def tearDown(self):
        shutil.rmtree(self.tmp, ignore_errors=True)

    def ninja(self, *targets, dry=False):
        return run(ARGS.ninja, '-C', self.build, '-j', '2', *(['-n'] if dry else []), *targets)

    def pick_field(self):
        """A generated binding's bound field of a listed script class other than
        UIBase: (catalogue, binding, field)."""
        ui = os.path.join(self.src, 'ui', 'bindings')
        scripts = {r[0] for r in read_rows(os.path.join(ui, 'field_classes.txt')) if r[3] == 'script'}
        handwritten = {r[0] for r in read_rows(os.path.join(ui, 'handwritten.txt'))}
        with open(os.path.join(ui, 'catalogue.json'), encoding='utf-8') as f:
            cat = json.load(f)
        for b in cat['bindings']:
            if b['name'] in handwritten:
                continue
            for field in b.get('fields', []):
                if field.get('bound') and field.get('class') in scripts - {'UIBase'}:
                    return cat, b, field
        self.fail('no generated binding has a field of a listed script class')

    def unit_object(self, generated_unit):
        """The game's object compiled from the generated unit."""
        for line in self.ninja('-t', 'targets', 'all').splitlines():
            target = line.split(':', 1)[0]
            if target.endswith(f'/ui/bindings/generated/{generated_unit}.o') and '/game.dir/' in target:
                return target
        self.fail(f'no object of {generated_unit}')

    def deps(self, obj):
        return {line.strip() for line in self.ninja('-t', 'deps', obj).splitlines()[1:] if line.strip()}

    def test_a_changed_binding_header_rebuilds_exactly_its_users(self):
        cat, binding, field = self.pick_field()
        self.ninja('bindings_generated')
        out = os.path.join(self.build, 'generated', 'ui', 'bindings', 'generated')
        units = sorted(n for n in os.listdir(out) if re.fullmatch(r'bindings_\d+\.cpp', n))
        holder = None
        for n in units:
            with open(os.path.join(out, n), encoding='utf-8') as f:
                if f'{binding["name"]}::BindingFields()' in f.read():
                    holder = n
        self.assertIsNotNone(holder, binding['name'])
        objects = [self.unit_object(holder), self.unit_object('register.cpp')]
        self.assertNotEqual(objects[0], objects[1])
        self.ninja(*objects)
        declares = re.compile(r'\b(class|struct) %s\b' % re.escape(binding['name']))
        header = []
        for d in self.deps(objects[0]):
            if re.search(r'ui/bindings/generated/\w+\.h$', d):
                with open(os.path.join(self.build, d), encoding='utf-8') as f:
                    if declares.search(f.read()):
                        header.append(d)
        self.assertEqual(len(header), 1, header)
        users = {obj: header[0] in self.deps(obj) for obj in objects}
        self.assertTrue(users[objects[0]])
        before = {obj: os.stat(os.path.join(self.build, obj)).st_mtime_ns for obj in objects}
        with open(os.path.join(out, holder), encoding='utf-8') as f:
            unit_before = f.read()

        field['class'] = 'UIBase'
        with open(os.path.join(self.src, 'ui', 'bindings', 'catalogue.json'), 'w', encoding='utf-8') as f:
            json.dump(cat, f, ensure_ascii=False, indent=1)
        self.ninja(*objects)

        with open(os.path.join(out, holder), encoding='utf-8') as f:
            self.assertEqual(f.read(), unit_before, 'the change should reach the header only')
        for obj in objects:
            rebuilt = os.stat(os.path.join(self.build, obj)).st_mtime_ns != before[obj]
            self.assertEqual(rebuilt, users[obj], f'{obj} uses {header[0]}: {users[obj]}')
        left = [line for line in self.ninja(*objects, dry=True).splitlines()
                if 'Building' in line or 'Generating' in line]
        self.assertEqual(left, [])


if __name__ == '__main__':
    ap = argparse.ArgumentParser()
    ap.add_argument('--source', required=True)
    ap.add_argument('--ninja', required=True)
    ap.add_argument('--cmake', default='cmake')
    ap.add_argument('cmake_args', nargs='*')
    ARGS, rest = ap.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest)
