#!/usr/bin/env python3
"""The skipped-test report (scripts/skippedtests.py) on the XML results of a real GoogleTest
program: a passed and a failed test are not reported, a skipped one is, with its reason, and so
is one skipped inside a helper it calls. Usage: skippedtests_test.py GTESTKINDS_PROGRAM"""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPORT = os.path.join(HERE, '..', '..', 'scripts', 'skippedtests.py')
PROGRAM = None

SKIPPED = 77


def run_report(folder):
    done = subprocess.run([sys.executable, REPORT, folder], capture_output=True, text=True, timeout=60)
    return done.returncode, done.stdout


def results_of(folder, tests):
    """Runs the program's `tests` (a gtest filter), leaving their XML results in `folder`."""
    env = {k: v for k, v in os.environ.items() if not k.startswith('GTEST_')}
    xml = os.path.join(folder, 'kinds.xml')
    subprocess.run([PROGRAM, '--gtest_filter=' + tests, '--gtest_output=xml:' + xml], env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
    if not os.path.exists(xml):
        raise AssertionError(f'{PROGRAM} left no results for {tests}')


class SkippedTestsReport(unittest.TestCase):
    # Tests run, and what the report says of them: nothing, or the skipped ones with reasons.
    CASES = [
        ('Kinds.Passes', []),
        ('Kinds.Fails', []),
        ('Kinds.Skips', ['Kinds.Skips: needs root']),
        ('Kinds.SkipsInAHelper', ['Kinds.SkipsInAHelper: no such thing here']),
        ('Kinds.*', ['Kinds.Skips: needs root', 'Kinds.SkipsInAHelper: no such thing here']),
    ]

    def test_each_kind_of_result(self):
        for tests, expected in self.CASES:
            with self.subTest(tests=tests), tempfile.TemporaryDirectory() as folder:
                results_of(folder, tests)
                status, out = run_report(folder)
                if expected:
                    self.assertEqual(status, SKIPPED, out)
                    self.assertEqual(out, f'skipped, not run here ({len(expected)}):\n'
                                     + ''.join(f'  {line}\n' for line in expected))
                else:
                    self.assertEqual(status, 0, out)
                    self.assertEqual(out, 'no test was skipped\n')

    def test_a_folder_without_results(self):
        with tempfile.TemporaryDirectory() as folder:
            status, out = run_report(folder)
            self.assertEqual(status, 0, out)
            self.assertEqual(out, f'no test results in {folder}\n')


if __name__ == '__main__':
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main()
