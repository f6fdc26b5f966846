#!/usr/bin/env python3
"""The layer checker on small made-up trees: it passes what the table allows and names the file,
the include and both layers of what it does not."""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPTS = os.path.join(HERE, '..', '..', 'scripts')
CHECKER = os.path.join(SCRIPTS, 'checklayers.py')
REAL_TABLE = os.path.join(SCRIPTS, 'layers.txt')

SMALL_TABLE = """
Qt5::Core      <QtCore/*>     -
Qt5::Widgets   <QtWidgets/*>  Qt5::Core
low            low/           -
mid            mid/           low Qt5::Core
high           high/          mid Qt5::Widgets
tests/low      tests/low/     low
"""

CLEAN_TREE = {
    'low/low.h': '#include <vector>\n',
    'low/low.cpp': '#include "low.h"\n',
    'mid/mid.h': '#include <QString>\n#include "low.h"\n',
    'high/high.h': '#include <QWidget>\n#include "mid.h"\n',
    'tests/low/low_test.cpp': '#include <cstdio>\n#include "low.h"\n',
}


def write_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, 'w', encoding='utf-8') as f:
            f.write(text)


def run_checker(root, table_text=None, table=None, links=None):
    if table is None:
        table = os.path.join(root, 'table.txt')
        with open(table, 'w', encoding='utf-8') as f:
            f.write(table_text)
    # Just the two Qt modules the trees use, as Qt lays them out.
    qt = os.path.join(root, 'qt')
    write_tree(qt, {'QtCore/QString': '', 'QtWidgets/QWidget': ''})
    command = [sys.executable, CHECKER, '--root', os.path.join(root, 'src'), '--table', table, '--qt-include', qt]
    if links is not None:
        links_file = os.path.join(root, 'links.txt')
        with open(links_file, 'w', encoding='utf-8') as f:
            f.write(links)
        command += ['--links', links_file]
    result = subprocess.run(command, capture_output=True, text=True)
    return result.returncode, result.stdout


class LayerChecker(unittest.TestCase):
    def check_tree(self, extra, links=None):
        with tempfile.TemporaryDirectory() as root:
            write_tree(os.path.join(root, 'src'), {**CLEAN_TREE, **extra})
            return run_checker(root, SMALL_TABLE, links=links)

    def test_allowed_includes_pass(self):
        code, out = self.check_tree({})
        self.assertEqual(code, 0, out)

    def test_forbidden_includes_fail_naming_file_include_and_layers(self):
        cases = [
            # (file, its text, what the report must say)
            ('low/up.cpp', '#include "mid.h"\n', 'low/up.cpp:1: includes "mid.h" of mid, but low may include nothing'),
            ('mid/up.cpp', '#include <QWidget>\n', 'mid/up.cpp:1: includes "QWidget" of Qt5::Widgets, but mid'),
            ('low/qt.cpp', '#include <QString>\n', 'low/qt.cpp:1: includes "QString" of Qt5::Core'),
            ('tests/low/up_test.cpp', '#include "low.h"\n#include "high.h"\n',
             'tests/low/up_test.cpp:2: includes "high.h" of high, but tests/low may include only low'),
            ('other/stray.cpp', '', 'other/stray.cpp: no row'),
        ]
        for path, text, expected in cases:
            with self.subTest(path=path):
                code, out = self.check_tree({path: text})
                self.assertEqual(code, 1, out)
                self.assertIn(expected, out)

    def test_what_a_layer_may_include_passes_on(self):
        code, out = self.check_tree({'high/deep.cpp': '#include "low.h"\n#include <QString>\n'})
        self.assertEqual(code, 0, out)

    def test_links_of_the_build_must_match_the_rows(self):
        code, out = self.check_tree({}, links='low: Threads::Threads\nmid: low;Qt5::Core\nhigh: mid;Qt5::Widgets\n')
        self.assertEqual(code, 0, out)
        code, out = self.check_tree({}, links='low:\nmid: low;Qt5::Core;high\nhigh: Qt5::Widgets\n')
        self.assertEqual(code, 1, out)
        self.assertIn('the build links mid to high, which its row does not name', out)
        self.assertIn('the row of high names mid, which the build does not link it to', out)

    def test_real_table_refuses_a_test_of_the_device_library_that_reaches_up(self):
        # A device-library test that includes the main window and a Qt widget.
        with tempfile.TemporaryDirectory() as root:
            write_tree(os.path.join(root, 'src'), {
                'commlib/commlib.h': '#include <vector>\n',
                'app/mainwindow.h': '#include <QWidget>\n',
                'tests/commlib/reach_test.cpp': '#include "commlib.h"\n#include "mainwindow.h"\n#include <QWidget>\n',
            })
            code, out = run_checker(root, table=REAL_TABLE)
        self.assertEqual(code, 1, out)
        self.assertIn('tests/commlib/reach_test.cpp:2: includes "mainwindow.h" of morvane_app', out)
        self.assertIn('tests/commlib/reach_test.cpp:3: includes "QWidget" of Qt5::Widgets', out)
        self.assertNotIn('reach_test.cpp:1', out)


if __name__ == '__main__':
    unittest.main()
