#!/usr/bin/env python3
"""Checks tools/include-cycles.py on small source trees built in a temporary folder."""

import contextlib
import importlib.util
import io
import os
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK_FILE = importlib.util.spec_from_file_location("include_cycles", os.path.join(HERE, "include-cycles.py"))
include_cycles = importlib.util.module_from_spec(CHECK_FILE)
CHECK_FILE.loader.exec_module(include_cycles)


class IncludeCycles(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name
        self.allow = os.path.join(self.root, "allow.txt")
        self.write("allow.txt", "")

    def tearDown(self):
        self.folder.cleanup()

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)

    def run_check(self, *extra):
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            rc = include_cycles.main(["--root", self.root, "--allow", self.allow] + list(extra))
        return rc, out.getvalue().splitlines()

    def test_header_and_source_pair_in_one_folder(self):
        self.write("app/t/store.h", '#include "fw/cstring.h"\n')
        self.write("app/t/store.cpp", '#include "store.h"\n#include "catalogue.h"\n')
        self.write("app/t/catalogue.h", '#include "store.h"\n')
        self.write("app/t/catalogue.cpp", '#include "catalogue.h"\n')
        rc, lines = self.run_check()
        self.assertEqual(1, rc)
        self.assertIn("CYCLE: app/t/catalogue -> app/t/store -> app/t/catalogue", lines)

    def test_source_without_header_closes_no_cycle(self):
        self.write("app/t/store.h", "")
        self.write("app/t/catalogue.h", '#include "store.h"\n')
        self.write("app/t/rules.cpp", '#include "store.h"\n#include "catalogue.h"\n')
        self.write("app/t/store.cpp", '#include "store.h"\n')
        rc, lines = self.run_check()
        self.assertEqual(0, rc)
        self.assertEqual(["no include cycles in app"], [l for l in lines if "cycle" in l.lower()])

    def test_include_and_src_folders_form_one_module_through_cmake_include_dirs(self):
        self.write("ui/CMakeLists.txt", "add_library(L a.cpp)\ntarget_include_directories(L PUBLIC include)\n")
        self.write("ui/include/image.h", "")
        self.write("ui/src/image.cpp", '#include "image.h"\n#include "dib.h"\n')
        self.write("ui/include/dib.h", "")
        self.write("ui/src/dib.cpp", '#include "dib.h"\n#include "image.h"\n')
        rc, lines = self.run_check()
        self.assertEqual(0, rc)  # ui/ is reported, not checked, by default
        self.assertIn("cycle (reported only): ui/dib -> ui/image -> ui/dib", lines)
        rc, lines = self.run_check("--acyclic", "app,ui")
        self.assertEqual(1, rc)
        self.assertIn("CYCLE: ui/dib -> ui/image -> ui/dib", lines)

    def test_longer_cycle_starts_at_its_first_module(self):
        self.write("app/s/main_window.h", '#include "title_pages.h"\n')
        self.write("app/s/title_pages.h", '#include "page_base.h"\n')
        self.write("app/s/page_base.cpp", '#include "main_window.h"\n')
        self.write("app/s/page_base.h", "")
        rc, lines = self.run_check()
        self.assertEqual(1, rc)
        self.assertIn("CYCLE: app/s/main_window -> app/s/title_pages -> app/s/page_base -> app/s/main_window", lines)

    def test_allowed_cycle_passes_and_a_stale_entry_fails(self):
        self.write("app/s/a.h", '#include "b.h"\n')
        self.write("app/s/b.cpp", '#include "a.h"\n')
        self.write("app/s/b.h", "")
        self.write("allow.txt", "# known\napp/s/a  ->  app/s/b -> app/s/a\n")
        rc, lines = self.run_check()
        self.assertEqual(0, rc)
        self.assertIn("cycle (allowed for now): app/s/a -> app/s/b -> app/s/a", lines)

        self.write("app/s/b.cpp", "")  # the cycle is untied, its entry is left behind
        rc, lines = self.run_check()
        self.assertEqual(1, rc)
        self.assertIn("STALE allow entry, the cycle no longer exists: app/s/a -> app/s/b -> app/s/a", lines)

    def test_angle_includes_and_unknown_headers_are_no_edges(self):
        self.write("app/s/a.h", "#include <b.h>\n#include \"missing.h\"\n")
        self.write("app/s/b.h", '#include "a.h"\n')
        rc, _ = self.run_check()
        self.assertEqual(0, rc)


if __name__ == "__main__":
    unittest.main()
