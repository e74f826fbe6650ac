#!/usr/bin/env python3
"""scripts/run refuses a bad value of each of its variables with exit 2 and a
line naming the variable, before anything is installed, built or started:
`cmake` and `scripts/setup`'s `dpkg-query` are stand-ins on the PATH that
note being called."""
import os
import subprocess
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')


class RunVariablesTest(unittest.TestCase):
    def run_with(self, **variables):
        with tempfile.TemporaryDirectory() as bin_dir:
            called = os.path.join(bin_dir, 'called')
            for tool in ('cmake', 'dpkg-query', 'apt-get'):
                path = os.path.join(bin_dir, tool)
                with open(path, 'w') as f:
                    f.write('#!/bin/sh\necho %s >> %s\nexit 1\n' % (tool, called))
                os.chmod(path, 0o755)
            env = {k: v for k, v in os.environ.items()
                   if k not in ('ROAD', 'NEW_PLAYER', 'UNTIL', 'TIMEOUT', 'LOG_LEVEL', 'JOBS')}
            env['PATH'] = bin_dir + os.pathsep + env.get('PATH', '')
            env.update(variables)
            done = subprocess.run([os.path.join(ROOT, 'scripts', 'run')], env=env, capture_output=True,
                                  text=True, timeout=60)
            return done, os.path.exists(called)

    def test_a_bad_value_is_refused_naming_its_variable_before_any_build(self):
        cases = [
            ({'TIMEOUT': 'abc'}, 'TIMEOUT'),
            ({'TIMEOUT': '0'}, 'TIMEOUT'),
            ({'TIMEOUT': '-5'}, 'TIMEOUT'),
            ({'TIMEOUT': '1.5'}, 'TIMEOUT'),
            ({'LOG_LEVEL': 'verbose'}, 'LOG_LEVEL'),
            ({'UNTIL': 'Main City'}, 'UNTIL'),
            ({'UNTIL': '>'}, 'UNTIL'),
            ({'ROAD': 'moon'}, 'ROAD'),
            ({'NEW_PLAYER': 'yes'}, 'NEW_PLAYER'),
            ({'JOBS': 'many'}, 'JOBS'),
            ({'ROAD': 'arena', 'TIMEOUT': 'x'}, 'TIMEOUT'),
        ]
        for variables, name in cases:
            with self.subTest(variables=variables):
                done, built = self.run_with(**variables)
                self.assertEqual(done.returncode, 2, done.stderr)
                lines = done.stderr.strip().splitlines()
                self.assertEqual(len(lines), 1, done.stderr)
                self.assertTrue(lines[0].startswith(name + ' '), lines[0])
                self.assertNotIn('unbound variable', done.stderr)
                self.assertFalse(built, 'a tool ran before the check: ' + done.stderr)

    def test_good_values_pass_the_checks(self):
        # The run goes on to the set-up, whose stand-in tools fail it.
        done, built = self.run_with(TIMEOUT='45', LOG_LEVEL='info', UNTIL='MainCity', ROAD='arena', JOBS='3')
        self.assertNotEqual(done.returncode, 2, done.stderr)
        self.assertTrue(built)


if __name__ == '__main__':
    unittest.main()
