#!/usr/bin/env python3
"""Checks every source file's includes against the table of layers (scripts/layers.txt).

Each file belongs to the row whose folder is the longest prefix of its path. A file may
include the headers of its own row and of every row its row may include, and what those may
include in turn. Project headers are found by name in the tree; headers of the libraries we
build on (Qt modules, Qwt, libftdi, the test frameworks) belong to their own rows too, so a
layer that may not see Qt widgets cannot include them. The standard library is always there.

With --links FILE (written by the build: one "target: lib;lib" line per target) the table's
rows of build targets must name the same libraries as the build links, so the table and the
build cannot drift apart.

Exit 0 when every include is allowed; 1 with one line per fault otherwise.
"""

import argparse
import os
import re
import sys

SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.cc', '.c')
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# Folders of the tree that hold no source of the program: builds and the like.
SKIPPED_DIRS = {'.git', 'build', 'resources'}


class Row:
    def __init__(self, name, places, sees, line):
        self.name = name
        self.places = places  # folder prefixes, or <header patterns> for a library we build on
        self.sees = sees
        self.line = line

    @property
    def external(self):
        return all(p.startswith('<') for p in self.places)


def read_table(path):
    rows = {}
    errors = []
    with open(path, encoding='utf-8') as table:
        for number, text in enumerate(table, 1):
            text = text.split('#', 1)[0].strip()
            if not text:
                continue
            fields = text.split()
            if len(fields) < 2:
                errors.append(f'{path}:{number}: a row needs a name and its folders')
                continue
            name = fields[0]
            places, sees = [], []
            # "name place[,place...] [seen...]"
            places = fields[1].split(',')
            sees = [s for s in fields[2:] if s != '-']
            if name in rows:
                errors.append(f'{path}:{number}: {name} is named twice')
            rows[name] = Row(name, places, sees, number)
    for row in rows.values():
        for seen in row.sees:
            if seen not in rows:
                errors.append(f'{path}:{row.line}: {row.name} may include {seen}, which has no row')
            elif is_test_row(rows[seen]) and not is_test_row(row):
                errors.append(f'{path}:{row.line}: {row.name} is built into the program and may not see {seen}')
    return rows, errors


def is_test_row(row):
    return any(p.startswith(('tests/', 'bench/')) for p in row.places)


def closure(rows, name):
    seen, todo = set(), [name]
    while todo:
        current = todo.pop()
        if current in seen or current not in rows:
            continue
        seen.add(current)
        todo.extend(rows[current].sees)
    return seen


def row_of_path(rows, relpath):
    best, best_len = None, -1
    for row in rows.values():
        for place in row.places:
            if place.startswith('<'):
                continue
            if relpath.startswith(place) and len(place) > best_len:
                best, best_len = row, len(place)
    return best


def source_files(root):
    for folder, dirs, files in os.walk(root):
        if 'CMakeCache.txt' in files:  # a build folder, whatever its name
            dirs[:] = []
            continue
        rel = os.path.relpath(folder, root)
        dirs[:] = sorted(d for d in dirs if not (rel == '.' and d in SKIPPED_DIRS) and not d.startswith('.'))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.normpath(os.path.join(rel, name))


def qt_module_dirs(qt_include):
    """The Qt include folder's module folders, by module (QtCore, QtWidgets...)."""
    modules = {}
    if qt_include and os.path.isdir(qt_include):
        for name in os.listdir(qt_include):
            if name.startswith('Qt') and os.path.isdir(os.path.join(qt_include, name)):
                modules[name] = os.path.join(qt_include, name)
        # Given a module's own folder (QtCore/), its parent holds them all.
        parent = os.path.dirname(os.path.normpath(qt_include))
        if not modules and os.path.basename(os.path.normpath(qt_include)).startswith('Qt'):
            return qt_module_dirs(parent)
    return modules


def default_qt_include():
    for candidate in ('/usr/include/x86_64-linux-gnu/qt5', '/usr/include/aarch64-linux-gnu/qt5', '/usr/include/qt5'):
        if os.path.isdir(candidate):
            return candidate
    return None


class ExternalHeaders:
    """Which row of a library we build on owns an include that is not the project's own."""

    def __init__(self, rows, qt_include):
        self.patterns = []
        for row in rows.values():
            for place in row.places:
                if place.startswith('<') and place.endswith('>'):
                    self.patterns.append((place[1:-1], row.name))
        # The longest pattern first: qwt_mathml* before qwt_*.
        self.patterns.sort(key=lambda p: -len(p[0]))
        self.qt_modules = qt_module_dirs(qt_include)
        self.cache = {}

    def owner(self, header):
        if header not in self.cache:
            self.cache[header] = self._owner(header)
        return self.cache[header]

    def _owner(self, header):
        name = header
        # A Qt class header (<QWidget>) or a module's own (<QtWidgets/qwidget.h>) names its module.
        if re.match(r'^Q[A-Za-z]', header):
            if '/' in header:
                name = header.split('/', 1)[0] + '/'
            else:
                for module, folder in self.qt_modules.items():
                    if os.path.isfile(os.path.join(folder, header)):
                        name = module + '/'
                        break
        for pattern, row in self.patterns:
            if pattern.endswith('*') and name.startswith(pattern[:-1]) or name == pattern:
                return row
        return None


def check(root, table, qt_include=None, links=None):
    rows, errors = read_table(table)
    externals = ExternalHeaders(rows, qt_include or default_qt_include())
    files = list(source_files(root))

    headers = {}
    for path in files:
        if path.endswith(('.h', '.hpp')):
            headers.setdefault(os.path.basename(path), []).append(path)

    def resolve(including, header):
        """The tree's file an include names: beside the including file first, then by name."""
        beside = os.path.normpath(os.path.join(os.path.dirname(including), header))
        if os.path.isfile(os.path.join(root, beside)):
            return beside
        found = headers.get(os.path.basename(header), [])
        return found[0] if len(found) == 1 else None

    visible = {name: closure(rows, name) for name in rows}
    for path in files:
        row = row_of_path(rows, path)
        if row is None:
            errors.append(f'{path}: no row of {table} holds this folder')
            continue
        with open(os.path.join(root, path), encoding='utf-8', errors='replace') as source:
            for number, text in enumerate(source, 1):
                match = INCLUDE.match(text)
                if not match:
                    continue
                quoted, header = match.group(1) == '"', match.group(2)
                target = resolve(path, header) if quoted else None
                if target is not None:
                    owner = row_of_path(rows, target)
                else:
                    owner = rows.get(externals.owner(header))
                if owner is None or owner.name in visible[row.name]:
                    continue
                allowed = ', '.join(sorted(rows[row.name].sees))
                allowed = f'only {allowed} (and what those may include)' if allowed else 'nothing but itself'
                errors.append(f'{path}:{number}: includes "{header}" of {owner.name}, but {row.name} may include '
                              f'{allowed}')

    if links is not None:
        errors.extend(compare_links(rows, links))
    return errors


def compare_links(rows, links_file):
    """The table's build-target rows against the libraries the build links them to."""
    errors = []
    targets = {}
    with open(links_file, encoding='utf-8') as links:
        for text in links:
            if ':' in text:
                target, linked = text.split(':', 1)
                targets[target.strip()] = {lib for lib in linked.strip().split(';') if lib}
    for target, linked in sorted(targets.items()):
        if target not in rows:
            errors.append(f'the build has a target {target} that the table has no row for')
            continue
        built = {lib for lib in linked if lib in rows}
        # A library this build leaves out (the USB backend without libftdi) is not missed.
        listed = {lib for lib in rows[target].sees if lib in targets or (lib in rows and rows[lib].external)}
        for lib in sorted(built - listed):
            errors.append(f'the build links {target} to {lib}, which its row does not name')
        for lib in sorted(listed - built):
            errors.append(f'the row of {target} names {lib}, which the build does not link it to')
    return errors


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument('--root', default=os.path.dirname(here), help='the source tree (default: this checkout)')
    parser.add_argument('--table', default=os.path.join(here, 'layers.txt'))
    parser.add_argument('--qt-include', help='the folder of the Qt module folders (QtCore, QtWidgets...)')
    parser.add_argument('--links', help='the build targets\' link libraries, "target: lib;lib" a line')
    args = parser.parse_args()
    errors = check(args.root, args.table, args.qt_include, args.links)
    for error in errors:
        print(error)
    if errors:
        print(f'{len(errors)} include(s) or row(s) break the layers of {args.table}')
        return 1
    print('layers: every include is allowed')
    return 0


if __name__ == '__main__':
    sys.exit(main())
