#!/usr/bin/env python3
"""The local services program and how scripts/run starts it: a bad option is
refused in one line (exit 2) before anything is written, and the services'
own reason reaches the user when TMPDIR, where the run's folders and the
services' scratch database lie, has no room left; nothing stays behind there.
scripts/run runs from a scratch copy of the tree whose build, set-up and
client are stand-ins, with the built services program.

    run_services_test.py --services PATH [unittest arguments]
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
SERVICES = None


def write_tool(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        f.write('#!/bin/sh\n' + text)
    os.chmod(path, 0o755)


class ServicesOptionsTest(unittest.TestCase):
    def test_a_bad_option_is_refused_in_one_line_naming_it(self):
        folders = ['--world', 'W', '--client', 'C']
        cases = [(folders + ['--timeout', t], '--timeout')
                 for t in ('abc', '-1', '', '1x', 'nan', 'inf', '1e3', '0x10', '99999999999', '1.2.3', '.')]
        cases += [
            (folders + ['--timeout'], '--timeout'),
            (['--world'], '--world'),
            (['--world', '', '--client', 'C'], '--world'),
            (['--world', 'W', '--client', ''], '--client'),
            (folders + ['--verbose'], '--verbose'),
            (['--help'], '--help'),
            ([], '--world'),
            (['--world', 'W'], '--client'),
            (['--client', 'C', '--arena'], '--world'),
        ]
        with tempfile.TemporaryDirectory() as scratch:
            for args, option in cases:
                with self.subTest(args=args):
                    done = subprocess.run([SERVICES] + args, cwd=scratch, capture_output=True, text=True,
                                          timeout=60)
                    self.assertEqual(done.returncode, 2, done.stderr)
                    lines = done.stderr.splitlines()
                    self.assertEqual(len(lines), 1, done.stderr)
                    self.assertTrue(lines[0].startswith('zrservices: '), lines[0])
                    self.assertIn(option, lines[0])
                    self.assertEqual(done.stdout, '')
                    self.assertEqual(os.listdir(scratch), [], 'written before the check')

    def test_good_options_pass_the_check(self):
        # The world is written and the services come up; the time-out ends them.
        with tempfile.TemporaryDirectory() as scratch:
            done = subprocess.run([SERVICES, '--world', os.path.join(scratch, 'w'), '--client',
                                   os.path.join(scratch, 'c'), '--timeout', '0.5', '--arena'],
                                  capture_output=True, text=True, timeout=120)
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertIn('ready\n', done.stdout)


class RunServicesTest(unittest.TestCase):
    """scripts/run from a scratch tree: the services are the built program,
    the client a stand-in that reports and ends."""

    def setUp(self):
        self.scratch = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.scratch, True)
        tree = os.path.join(self.scratch, 'tree')
        os.makedirs(os.path.join(tree, 'scripts'))
        for script in ('run', 'variables.sh'):
            shutil.copy(os.path.join(ROOT, 'scripts', script), os.path.join(tree, 'scripts', script))
        write_tool(os.path.join(tree, 'scripts', 'setup'), 'exit 0\n')
        write_tool(os.path.join(tree, 'scripts', 'jobs'), 'echo 1\n')
        write_tool(os.path.join(tree, 'build', 'client', 'zrclient'), 'echo "client ran"\nexit 0\n')
        os.makedirs(os.path.join(tree, 'build', 'tests'))
        os.symlink(os.path.abspath(SERVICES), os.path.join(tree, 'build', 'tests', 'zrservices'))
        self.bin = os.path.join(self.scratch, 'bin')
        write_tool(os.path.join(self.bin, 'cmake'), 'exit 0\n')
        self.run_script = os.path.join(tree, 'scripts', 'run')
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ('ROAD', 'NEW_PLAYER', 'UNTIL', 'TIMEOUT', 'LOG_LEVEL', 'JOBS', 'TMPDIR')}
        self.env['PATH'] = self.bin + os.pathsep + self.env.get('PATH', '')

    def test_the_services_output_comes_through_and_the_run_goes_on(self):
        tmp = os.path.join(self.scratch, 'tmp')
        os.makedirs(tmp)
        done = subprocess.run([self.run_script], env=dict(self.env, TMPDIR=tmp), capture_output=True, text=True,
                              timeout=120)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        lines = done.stdout.splitlines()
        self.assertIn('[services] ready', lines)
        self.assertIn('client ran', lines)
        self.assertEqual(lines[-1], '[services] no requests', done.stdout)
        self.assertEqual(os.listdir(tmp), [])

    def test_a_full_temp_folder_shows_the_services_reason_and_leaves_nothing(self):
        # A 400 KB file system of the run's own, mounted in a mount namespace
        # of its own (a user namespace where the run is not root).
        tmp = os.path.join(self.scratch, 'small')
        os.makedirs(tmp)
        left = os.path.join(self.scratch, 'left')
        inner = ('mount -t tmpfs -o size=400k zrtest "$1" || exit 99\n'
                 'TMPDIR="$1" "$2"; rc=$?\n'
                 'ls -A "$1" > "$3"\n'
                 'exit $rc\n')
        unshare = ['unshare', '-m'] if os.geteuid() == 0 else ['unshare', '-r', '-m']
        try:
            done = subprocess.run(unshare + ['sh', '-c', inner, 'sh', tmp, self.run_script, left], env=self.env,
                                  capture_output=True, text=True, timeout=120)
        except FileNotFoundError:
            self.skipTest('no unshare on this machine')
        if done.returncode == 99 or not os.path.exists(left):
            self.skipTest('no small file system can be mounted here: ' + done.stderr.strip())
        self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
        errors = done.stderr.splitlines()
        self.assertIn('the local services did not start (they ended with status 1); their last lines:', errors,
                      done.stderr)
        reasons = [l for l in errors if l.startswith('[services] zrservices: ')]
        self.assertEqual(len(reasons), 1, done.stderr)
        self.assertIn('database or disk is full', reasons[0])
        self.assertNotIn('client ran', done.stdout)
        with open(left) as f:
            self.assertEqual(f.read(), '', 'left in the temp folder')


if __name__ == '__main__':
    if '--services' in sys.argv:
        at = sys.argv.index('--services')
        SERVICES = os.path.abspath(sys.argv[at + 1])
        del sys.argv[at:at + 2]
    if not SERVICES:
        sys.exit('usage: run_services_test.py --services PATH')
    unittest.main()
