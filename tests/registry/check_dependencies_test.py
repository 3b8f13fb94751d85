#!/usr/bin/python3
"""The registry's dependency check, run on copies of registry/ with one include added.

  check_dependencies_test.py SOURCE_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE_DIR = None
CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_dependencies.py")

# A file of the dossiers, whose library links acts (and what acts links), not the editor.
DOSSIER_FILE = os.path.join("registry", "dossiers", "SalvareDosar.cpp")


class CheckDependencies(unittest.TestCase):
    def setUp(self):
        self.fresh_copy()

    def fresh_copy(self):
        """A new copy of registry/ that the next check reads."""
        self.root = tempfile.mkdtemp(prefix="dependinte_")
        self.addCleanup(shutil.rmtree, self.root)
        shutil.copytree(os.path.join(SOURCE_DIR, "registry"), os.path.join(self.root, "registry"))

    def check(self):
        """(exit status, what the check printed) for the copy."""
        run = subprocess.run([sys.executable, CHECK, self.root], capture_output=True, text=True,
                             timeout=120)
        return run.returncode, run.stdout + run.stderr

    def add_include(self, line):
        path = os.path.join(self.root, DOSSIER_FILE)
        with open(path, encoding="utf-8") as source:
            text = source.read()
        with open(path, "w", encoding="utf-8") as source:
            source.write(line + "\n" + text)

    def test_the_registry_as_it_is_passes(self):
        status, output = self.check()
        self.assertEqual(status, 0, output)

    def test_an_upward_include_fails_in_every_form(self):
        for line in ('#include <../editor/EditorAct.h>',
                     '#include "../editor/EditorAct.h"',
                     '#include <EditorAct.h>',
                     '#include "EditorAct.h"',
                     '  #  include   <../editor/EditorAct.h>'):
            with self.subTest(line=line):
                self.fresh_copy()
                self.add_include(line)
                status, output = self.check()
                self.assertEqual(status, 1, output)
                self.assertIn("SalvareDosar.cpp includes", output)
                self.assertIn("EditorAct.h of zav4_registry_editor", output)

    def test_a_downward_include_by_a_path_in_angle_brackets_passes(self):
        self.add_include('#include <../acts/DepozitActe.h>')
        self.add_include('#include <string>')
        status, output = self.check()
        self.assertEqual(status, 0, output)


if __name__ == "__main__":
    SOURCE_DIR = sys.argv.pop(1)
    unittest.main()
