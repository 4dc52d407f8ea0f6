#!/usr/bin/env python3
"""The microcode generator must refuse the lines that would not do what they say on the machine."""

import sys
import unittest

sys.dont_write_bytecode = True  # nothing lands in examples/
sys.path.insert(0, sys.argv.pop(1))
import gen_control  # noqa: E402


class Guards(unittest.TestCase):
    def test_refuses_two_bus_drivers(self):
        # PO drives the bus like the others, although the ROM builder's own check skips it.
        for signals in ("CO RO", "AO EO", "PO AO", "EO PO"):
            with self.subTest(signals=signals), self.assertRaises(SystemExit):
                gen_control.word_of(signals)

    def test_accepts_one_driver_with_loads(self):
        self.assertEqual(gen_control.word_of("PO RI"), 0x010004)
        self.assertEqual(gen_control.word_of("RO II CE"), 0x460000)

    def test_refuses_a_comma_in_the_free_text(self):
        with self.assertRaises(SystemExit):
            gen_control.line(0x50, 2, "***", "CO MI", "MAR = PC, then")


if __name__ == "__main__":
    unittest.main()
