#!/usr/bin/env python3
"""scripts/run, scripts/test and scripts/fuzz refuse a bad value of each of
their variables and arguments with exit 2 and a line naming it, before anything
is installed, built or run: `cmake`, `ctest`, `python3` and `scripts/setup`'s
`dpkg-query` and `apt-get` are stand-ins on the PATH that note being called."""
import os
import subprocess
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
VARIABLES = ('ROAD', 'NEW_PLAYER', 'UNTIL', 'TIMEOUT', 'LOG_LEVEL', 'JOBS', 'SANITIZE', 'FUZZ', 'FUZZ_SECONDS')
# Each stand-in notes its name and arguments, then fails.
STAND_INS = {tool: 'exit 1' for tool in ('cmake', 'ctest', 'python3', 'dpkg-query', 'apt-get', 'sudo')}


def run_script(script, args=(), stand_ins=None, **variables):
    """Runs scripts/<script> with the stand-ins first on the PATH; returns the
    finished process and the stand-ins' calls, one line each, in order."""
    with tempfile.TemporaryDirectory() as bin_dir:
        called = os.path.join(bin_dir, 'called')
        for tool, body in {**STAND_INS, **(stand_ins or {})}.items():
            path = os.path.join(bin_dir, tool)
            with open(path, 'w') as f:
                f.write('#!/bin/sh\necho %s "$@" >> %s\n%s\n' % (tool, called, body))
            os.chmod(path, 0o755)
        env = {k: v for k, v in os.environ.items() if k not in VARIABLES}
        env['PATH'] = bin_dir + os.pathsep + env.get('PATH', '')
        env.update(variables)
        done = subprocess.run([os.path.join(ROOT, 'scripts', script), *args], env=env, capture_output=True,
                              text=True, timeout=60)
        calls = []
        if os.path.exists(called):
            with open(called) as f:
                calls = f.read().splitlines()
        return done, calls


class RefusalTest(unittest.TestCase):
    def assert_refused(self, done, calls, name):
        self.assertEqual(done.returncode, 2, done.stderr)
        lines = done.stderr.strip().splitlines()
        self.assertEqual(len(lines), 1, done.stderr)
        self.assertTrue(lines[0].startswith(name + ' '), lines[0])
        self.assertNotIn('unbound variable', done.stderr)
        self.assertEqual(calls, [], 'a tool ran before the check: ' + done.stderr)
        self.assertEqual(done.stdout, '')


class RunVariablesTest(RefusalTest):
    def test_a_bad_value_is_refused_naming_its_variable_before_any_build(self):
        cases = [
            ({'TIMEOUT': 'abc'}, 'TIMEOUT'),
            ({'TIMEOUT': '0'}, 'TIMEOUT'),
            ({'TIMEOUT': '-5'}, 'TIMEOUT'),
            ({'TIMEOUT': '1.5'}, 'TIMEOUT'),
            ({'TIMEOUT': '030'}, 'TIMEOUT'),
            ({'TIMEOUT': '1000000'}, 'TIMEOUT'),
            ({'LOG_LEVEL': 'verbose'}, 'LOG_LEVEL'),
            ({'UNTIL': 'Main City'}, 'UNTIL'),
            ({'UNTIL': '>'}, 'UNTIL'),
            ({'ROAD': 'moon'}, 'ROAD'),
            ({'NEW_PLAYER': 'yes'}, 'NEW_PLAYER'),
            ({'ROAD': 'cave', 'NEW_PLAYER': '1'}, 'ROAD=cave'),
            ({'ROAD': 'social', 'NEW_PLAYER': '1'}, 'ROAD=social'),
            ({'JOBS': 'many'}, 'JOBS'),
            ({'ROAD': 'arena', 'TIMEOUT': 'x'}, 'TIMEOUT'),
        ]
        for variables, name in cases:
            with self.subTest(variables=variables):
                done, calls = run_script('run', **variables)
                self.assert_refused(done, calls, name)

    def test_the_time_out_refusal_states_its_whole_rule(self):
        done, _ = run_script('run', TIMEOUT='030')
        self.assertIn('from 1 to 999999', done.stderr)
        self.assertIn('no leading 0', done.stderr)

    def test_good_values_pass_the_checks(self):
        # The run goes on to the set-up, whose stand-in tools fail it.
        for variables in ({'TIMEOUT': '45', 'LOG_LEVEL': 'info', 'UNTIL': 'MainCity', 'ROAD': 'arena', 'JOBS': '3'},
                          {'TIMEOUT': '999999'}, {'ROAD': 'main', 'NEW_PLAYER': '1'}):
            with self.subTest(variables=variables):
                done, calls = run_script('run', **variables)
                self.assertNotEqual(done.returncode, 2, done.stderr)
                self.assertTrue(calls)


class TestVariablesTest(RefusalTest):
    def test_a_bad_value_is_refused_naming_its_variable_before_any_build(self):
        cases = [
            ({'SANITIZE': 'yes'}, 'SANITIZE'),
            ({'SANITIZE': 'both'}, 'SANITIZE'),
            ({'SANITIZE': '2'}, 'SANITIZE'),
            ({'FUZZ': 'yes'}, 'FUZZ'),
            ({'FUZZ': 'true'}, 'FUZZ'),
            ({'FUZZ_SECONDS': 'abc'}, 'FUZZ_SECONDS'),
            ({'FUZZ_SECONDS': '0'}, 'FUZZ_SECONDS'),
            ({'FUZZ_SECONDS': '-3'}, 'FUZZ_SECONDS'),
            ({'FUZZ_SECONDS': '2.5'}, 'FUZZ_SECONDS'),
            ({'FUZZ_SECONDS': '1000000'}, 'FUZZ_SECONDS'),
            ({'JOBS': 'many'}, 'JOBS'),
            ({'JOBS': '0'}, 'JOBS'),
            ({'SANITIZE': '0', 'FUZZ': '0', 'FUZZ_SECONDS': 'x'}, 'FUZZ_SECONDS'),
        ]
        for variables, name in cases:
            with self.subTest(variables=variables):
                done, calls = run_script('test', **variables)
                self.assert_refused(done, calls, name)

    def test_the_set_up_runs_before_the_layer_check(self):
        # The set-up is what installs python3: it finds every package here,
        # and the stand-in python3 then fails the layer check.
        installed = {'dpkg-query': 'echo "install ok installed"'}
        for variables in ({}, {'SANITIZE': '0', 'FUZZ': '1', 'FUZZ_SECONDS': '5', 'JOBS': '2'}):
            with self.subTest(variables=variables):
                done, calls = run_script('test', stand_ins=installed, **variables)
                self.assertEqual(done.returncode, 1, done.stderr)
                tools = [call.split()[0] for call in calls]
                self.assertIn('dpkg-query', tools)
                self.assertIn('python3', tools)
                self.assertLess(tools.index('dpkg-query'), tools.index('python3'), calls)
                self.assertNotIn('cmake', tools)


class FuzzArgumentsTest(RefusalTest):
    def test_a_bad_argument_or_jobs_is_refused_before_any_build(self):
        cases = [
            (['abc'], {}, 'the seconds argument'),
            (['0'], {}, 'the seconds argument'),
            (['-3'], {}, 'the seconds argument'),
            (['1000000'], {}, 'the seconds argument'),
            (['5', 'no_such_target'], {}, 'a target argument'),
            (['5', 'frame_codec', '../fuzz/frame_codec'], {}, 'a target argument'),
            (['5', 'fuzz_support'], {}, 'a target argument'),
            (['5', 'frame_codec'], {'JOBS': 'x'}, 'JOBS'),
        ]
        for args, variables, name in cases:
            with self.subTest(args=args, variables=variables):
                done, calls = run_script('fuzz', args, **variables)
                self.assert_refused(done, calls, name)

    def test_the_build_takes_scripts_jobs_count_by_default(self):
        # However many cores there are, the available memory bounds the count.
        cores = {'nproc': 'echo 4096'}
        configured = {'cmake': 'case "$1" in --build) exit 1 ;; esac'}
        for variables in ({}, {'JOBS': '3'}):
            with self.subTest(variables=variables):
                done, calls = run_script('fuzz', ['5', 'frame_codec'], stand_ins={**cores, **configured},
                                         **variables)
                builds = [call.split() for call in calls if call.startswith('cmake --build')]
                self.assertEqual(len(builds), 1, calls)
                jobs = builds[0][builds[0].index('-j') + 1]
                self.assertEqual(jobs, variables.get('JOBS', self.jobs_with(cores)), calls)

    @staticmethod
    def jobs_with(stand_ins):
        done, _ = run_script('jobs', stand_ins=stand_ins)
        return done.stdout.strip()


if __name__ == '__main__':
    unittest.main()
