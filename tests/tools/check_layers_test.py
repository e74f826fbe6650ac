#!/usr/bin/env python3
"""The layer check on a small tree of its own: one upward include fails, the
same tree without it passes, an allowed exception passes, a stale one fails,
the longest listed prefix decides a sub-folder's layer, and the sources the
binding generator makes from the tree's catalogue are checked too."""
import contextlib
import io
import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
import check_layers  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ORDER = """[order]
ui/             # the UI kit, where the generated bindings are included from
low/            # the bottom of the features
mid/            # above it
low/high/       # a sub-folder above its parent's layer
top/            # the composition root
[exceptions]
"""

TREE = {
    'low/Base.h': '#pragma once\n#include <string>\n',
    'low/Base.cpp': '#include "low/Base.h"\n',
    'mid/Feature.h': '#pragma once\n#include "low/Base.h"\n',
    'mid/Feature.cpp': '#include "mid/Feature.h"\n#include "missing/Library.h"\n',
    'top/Root.cpp': '#include "mid/Feature.h"\n#include "low/high/Screen.h"\n',
    'low/high/Screen.h': '#pragma once\n#include "mid/Feature.h"\n',
}


class CheckLayersTest(unittest.TestCase):
    def run_check(self, files, exceptions=''):
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                with open(os.path.join(root, path), 'w') as f:
                    f.write(text)
            layers = os.path.join(root, 'layers.txt')
            with open(layers, 'w') as f:
                f.write(ORDER + exceptions)
            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                code = check_layers.main(['--root', root, '--layers', layers, '--report'])
            return code, out.getvalue()

    def test_a_tree_without_upward_includes_passes(self):
        code, out = self.run_check(TREE)
        self.assertEqual(code, 0, out)
        self.assertIn('0 upward includes', out)

    def test_one_upward_include_fails_with_file_line_and_target(self):
        tree = dict(TREE, **{'low/Base.cpp': '#include "low/Base.h"\n#include "mid/Feature.h"\n'})
        code, out = self.run_check(tree)
        self.assertEqual(code, 1)
        self.assertIn('low/Base.cpp:2: includes mid/Feature.h', out)
        self.assertIn('1 includes run up', out)
        # low/Base and mid/Feature now include each other: one cycle of two units.
        self.assertIn('the largest include cycle holds 2 units in 2 folders: low mid', out)
        self.assertIn('1 cycles span more than one layer', out)

    def test_a_sub_folder_below_its_own_layer_is_upward(self):
        tree = dict(TREE, **{'mid/Feature.cpp': '#include "mid/Feature.h"\n#include "low/high/Screen.h"\n'})
        code, out = self.run_check(tree)
        self.assertEqual(code, 1)
        self.assertIn('mid/Feature.cpp:2: includes low/high/Screen.h (low/high/ is above mid/)', out)

    def test_a_listed_exception_passes_and_a_stale_one_fails(self):
        tree = dict(TREE, **{'low/Base.cpp': '#include "low/Base.h"\n#include "mid/Feature.h"\n'})
        code, out = self.run_check(tree, 'low/Base.cpp -> mid/*.h  # the base asks the feature\n')
        self.assertEqual(code, 0, out)
        code, out = self.run_check(TREE, 'low/Base.cpp -> mid/*.h  # the base asks the feature\n')
        self.assertEqual(code, 1)
        self.assertIn('matches no upward include', out)

    def test_an_exception_without_a_reason_is_refused(self):
        with self.assertRaises(SystemExit):
            self.run_check(TREE, 'low/Base.cpp -> mid/Feature.h\n')
        # A blank line ends the group a comment gives its reason to.
        with self.assertRaises(SystemExit):
            self.run_check(TREE, '# the base asks the feature\n\nlow/Base.cpp -> mid/Feature.h\n')

    def test_a_group_under_a_comment_shares_its_reason(self):
        tree = dict(TREE, **{'low/Base.cpp': '#include "low/Base.h"\n#include "mid/Feature.h"\n',
                             'low/Base.h': '#pragma once\n#include "top/Root.h"\n', 'top/Root.h': ''})
        code, out = self.run_check(tree, '# the base asks the feature and the root\n'
                                         'low/Base.cpp -> mid/Feature.h\nlow/Base.h -> top/Root.h\n')
        self.assertEqual(code, 0, out)

    def test_the_generated_bindings_are_read_from_the_catalogue(self):
        with open(os.path.join(HERE, '..', '..', 'tools', 'bindings', 'generate_bindings.py'), encoding='utf-8') as f:
            generator = f.read()
        binding = {'name': 'UIWrapper_Panel', 'path': 'BuildOut/ScenePrefabs/Common/Panel.prefab', 'variant': 'plain',
                   'fields': [{'name': 'feature', 'path': 'a', 'class': 'Feature', 'bound': True}]}
        tree = dict(TREE, **{
            'tools/bindings/generate_bindings.py': generator,
            'ui/bindings/catalogue.json': json.dumps({'bindings': [binding]}),
            'ui/bindings/field_classes.txt': 'Feature ::Feature mid/Feature.h script\n',
            'ui/bindings/handwritten.txt': '',
        })
        code, out = self.run_check(tree)
        self.assertEqual(code, 1, out)
        self.assertRegex(out, r'ui/bindings/generated/Common\.h:\d+: includes mid/Feature\.h \(mid/ is above ui/\)')
        self.assertRegex(out, r'sources read, [1-9]\d* of them generated')
        code, out = self.run_check(tree, 'ui/bindings/generated/Common.h -> mid/Feature.h  # the field is a feature\'s\n')
        self.assertEqual(code, 0, out)


if __name__ == '__main__':
    unittest.main()
