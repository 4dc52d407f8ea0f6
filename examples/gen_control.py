#!/usr/bin/env python3
"""Writes Control.vk, the bundled microcode, from the instruction list below.

    python3 examples/gen_control.py > examples/Control.vk

Every block runs six micro-steps. Steps 0 and 1 fetch the next instruction (CO MI, then
RO II CE); from step 2 on the micro-steps come from the block of the opcode just loaded, so
steps 2 to 5 are the instruction's own work. Opcode 00's steps 0 and 1 make the first fetch.
"""

import sys

SIGNAL_BITS = {
    "HLT": 23, "CE": 22, "CO": 21, "J": 20, "MI": 19, "II": 18, "RO": 17, "RI": 16,
    "AI": 15, "AO": 14, "BI": 13, "BO": 12, "DI": 11, "DO": 10, "OI": 9, "OO": 8,
    "EO": 7, "E0": 6, "E1": 5, "E2": 4, "EC": 3, "PO": 2,
}
# PO drives the bus too, although the ROM builder's duplicate-output check does not count it.
BUS_DRIVERS = ("CO", "RO", "AO", "BO", "DO", "OO", "PO", "EO")

# ALU select codes (E2 E1 E0) and what they compute, for the free-text column.
ADD = ("E0 E1", "A+B")
ADC = ("E0 E1 EC", "A+B+1")
SUB = ("E1 EC", "A-B")
SBB = ("E1", "A-B-1")
RSUB = ("E0", "B-A-1")
AND = ("E1 E2", "A AND B")
OR = ("E0 E2", "A OR B")
XOR = ("E2", "A XOR B")

FETCH = [("CO MI", "fetch: MAR = PC"), ("RO II CE", "fetch: IR = RAM[MAR] and PC + 1")]

REG_OUT = {"A": "AO", "B": "BO", "PC": "CO", "D": "DO", "OUT": "OO", "IN": "PO"}
REG_IN = {"A": "AI", "B": "BI", "D": "DI", "OUT": "OI"}


def step(signals, note=""):
    return [(signals, note)]


def group(flag, *lines):
    """A micro-step whose word depends on one flag: lines for flag 0 then flag 1."""
    return (flag, list(lines))


def alu(op, store=True):
    """The ALU micro-step: EO drives the result; A takes it unless this is a compare."""
    signals = "EO AI " + op[0] if store else "EO " + op[0]
    return step(signals, ("A = " if store else "flags of ") + op[1])


def operand_address():
    # The operand byte is an address: MAR takes it and PC moves past it.
    return [step("CO MI", "MAR = PC"), step("RO MI CE", "MAR = operand and PC + 1")]


INSTRUCTIONS = []


def instr(opcode, form, meaning, *steps):
    INSTRUCTIONS.append((opcode, form, meaning, list(steps)))


def build_table():
    instr(0x00, "NOP", "no operation")

    for reg, code in (("A", 0x1A), ("B", 0x1B), ("D", 0x1D), ("OUT", 0x1E)):
        instr(code, f"MOV {reg} [mem]", f"{reg} = RAM[mem]",
              *operand_address(), step(f"RO {REG_IN[reg]}", f"{reg} = RAM[MAR]"))
    for reg, code in (("A", 0x2A), ("B", 0x2B), ("D", 0x2D), ("OUT", 0x2E)):
        instr(code, f"MOV {reg} imm / LEA {reg} [mem]", f"{reg} = the operand byte",
              step("CO MI", "MAR = PC"), step(f"RO {REG_IN[reg]} CE", f"{reg} = operand and PC + 1"))

    pairs = [("A", "B", 0x30), ("A", "PC", 0x31), ("A", "D", 0x32), ("A", "OUT", 0x33),
             ("B", "A", 0x34), ("B", "PC", 0x35), ("B", "D", 0x36), ("B", "OUT", 0x37),
             ("D", "A", 0x38), ("D", "B", 0x39), ("D", "PC", 0x3A), ("D", "OUT", 0x3B),
             ("OUT", "A", 0x3C), ("OUT", "B", 0x3D), ("OUT", "PC", 0x3E), ("OUT", "D", 0x3F),
             ("A", "IN", 0x40), ("B", "IN", 0x41), ("D", "IN", 0x42), ("OUT", "IN", 0x43)]
    for dst, src, code in sorted(pairs, key=lambda p: p[2]):
        instr(code, f"MOV {dst} {src}", f"{dst} = {src}",
              step(f"{REG_OUT[src]} {REG_IN[dst]}", f"{dst} = {src}"))

    for src, code in (("A", 0x4A), ("B", 0x4B), ("PC", 0x4C), ("D", 0x4D), ("OUT", 0x4E), ("IN", 0x4F)):
        instr(code, f"MOV [mem] {src}", f"RAM[mem] = {src}",
              *operand_address(), step(f"{REG_OUT[src]} RI", f"RAM[MAR] = {src}"))

    alu_rows = [("ADD", 0x50, ADD, None), ("ADC", 0x52, ADD, ADC), ("AND", 0x54, AND, None),
                ("SUB", 0x60, SUB, None), ("SBB", 0x62, SBB, SUB), ("OR", 0x64, OR, None),
                ("CMP", 0x70, SUB, None), ("CMB", 0x72, SBB, SUB), ("XOR", 0x74, XOR, None)]
    for name, code, op, carry_op in alu_rows:
        store = name not in ("CMP", "CMB")
        meaning = f"A = {op[1]}" if store else f"flags of {op[1]}"
        if carry_op:
            # The carry forms take CF in through EC: the word depends on CF.
            last = group("CF", alu(op, store)[0], alu(carry_op, store)[0])
            meaning = {"ADC": "A = A+B+CF", "SBB": "A = A-B-1+CF", "CMB": "flags of A-B-1+CF"}[name]
        else:
            last = alu(op, store)
        instr(code, f"{name} A [mem]", meaning.replace("B", "RAM[mem]"),
              *operand_address(), step("RO BI", "B = RAM[MAR]"), last)
        instr(code + 1, f"{name} A imm", meaning.replace("B", "imm"),
              step("CO MI", "MAR = PC"), step("RO BI CE", "B = operand and PC + 1"), last)

    for name, code, op in (("ADD", 0x5B, ADD), ("SUB", 0x6B, SUB), ("CMP", 0x7B, SUB)):
        store = name != "CMP"
        meaning = f"A = {op[1]}" if store else f"flags of {op[1]}"
        instr(code, f"{name} A B", meaning, alu(op, store))
        for reg, offset in (("PC", 1), ("D", 2), ("OUT", 3), ("IN", 4)):
            instr(code + offset, f"{name} A {reg}", meaning.replace("B", reg),
                  step(f"{REG_OUT[reg]} BI", f"B = {reg}"), alu(op, store))

    # With no driver the bus reads 0: B = 0 turns the ALU into +1 -1 and NOT.
    instr(0x56, "INC A", "A = A+1", step("BI", "B = 0 (no driver)"), alu(ADC))
    instr(0x66, "DEC A", "A = A-1", step("BI", "B = 0 (no driver)"), alu(SBB))
    instr(0x76, "NOT A", "A = NOT A", step("BI", "B = 0 (no driver)"), alu(RSUB))

    taken = ("RO J", "taken: PC = operand")
    skipped = ("CE", "not taken: PC + 1 skips the operand")
    for name, code, flag, when_zero, when_one in (
            ("JZ", 0x90, "ZF", skipped, taken), ("JC", 0x91, "CF", skipped, taken),
            ("JNZ", 0x92, "ZF", taken, skipped), ("JNC", 0x93, "CF", taken, skipped)):
        cond = {"JZ": "ZF = 1", "JC": "CF = 1", "JNZ": "ZF = 0", "JNC": "CF = 0"}[name]
        instr(code, f"{name} mem", f"PC = mem when {cond}",
              step("CO MI", "MAR = PC"), group(flag, when_zero, when_one))

    instr(0x98, "JMP [[mem]]", "PC = RAM[mem]",
          step("CO MI", "MAR = PC"), step("RO MI", "MAR = operand"), step("RO J", "PC = RAM[MAR]"))
    instr(0x99, "JMP mem", "PC = mem", step("CO MI", "MAR = PC"), step("RO J", "PC = operand"))
    for reg, code in (("A", 0x9A), ("B", 0x9B), ("D", 0x9D), ("OUT", 0x9E), ("IN", 0x9F)):
        instr(code, f"JMP {reg}", f"PC = {reg}", step(f"{REG_OUT[reg]} J", f"PC = {reg}"))

    for reg, code in (("A", 0xAA), ("B", 0xAB), ("D", 0xAD), ("OUT", 0xAE)):
        instr(code, f"MOV {reg} [[mem]]", f"{reg} = RAM[RAM[mem]]",
              *operand_address(), step("RO MI", "MAR = RAM[MAR]"),
              step(f"RO {REG_IN[reg]}", f"{reg} = RAM[MAR]"))
    for src, code in (("A", 0xBA), ("B", 0xBB), ("PC", 0xBC), ("D", 0xBD), ("OUT", 0xBE), ("IN", 0xBF)):
        instr(code, f"MOV [[mem]] {src}", f"RAM[RAM[mem]] = {src}",
              *operand_address(), step("RO MI", "MAR = RAM[MAR]"),
              step(f"{REG_OUT[src]} RI", f"RAM[MAR] = {src}"))

    instr(0xE0, "OUT [mem]", "OUT = RAM[mem]", *operand_address(), step("RO OI", "OUT = RAM[MAR]"))
    instr(0xE1, "OUT imm", "OUT = the operand byte",
          step("CO MI", "MAR = PC"), step("RO OI CE", "OUT = operand and PC + 1"))
    for reg, code in (("A", 0xEA), ("B", 0xEB), ("PC", 0xEC), ("D", 0xED), ("IN", 0xEF)):
        instr(code, f"OUT {reg}", f"OUT = {reg}", step(f"{REG_OUT[reg]} OI", f"OUT = {reg}"))

    instr(0xFC, "LST", "no operation (kept free for the hardware)")
    instr(0xFE, "PRG", "no operation (kept free for the hardware)")
    instr(0xFF, "END", "halt", step("HLT", "halt: the clock stops"))

    INSTRUCTIONS.sort(key=lambda i: i[0])


def word_of(signals):
    word = 0
    names = signals.split()
    for name in names:
        word |= 1 << SIGNAL_BITS[name]
    drivers = [n for n in names if n in BUS_DRIVERS]
    if len(drivers) > 1:
        raise SystemExit(f"two bus drivers in one line: {signals}")
    return word


def line(opcode, step_no, flags, signals, note):
    word = word_of(signals)
    nibbles = "\t".join(f"{(word >> shift) & 0xF:X}" for shift in range(20, -4, -4))
    text = signals if signals else "idle"
    if note:
        text += "  " + note
    for bad in ",\t\"":
        if bad in text:
            raise SystemExit(f"free text may not hold {bad!r}: {text}")
    return f"{opcode:02X}\t{step_no:X}\t{flags[0]}\t{flags[1]}\t{flags[2]}\t{text}\t{nibbles}"


FLAG_COLUMN = {"CF": 0, "ZF": 1, "OF": 2}

HEADER = """\
; Velkor microcode: the instruction set of the assembler's table.
; Generated by gen_control.py; edit that and regenerate.
;
; Columns (TAB-separated): opcode  micro-step  CF  ZF  OF  signals  and the six
; hexadecimal nibbles of the control word (bits 23-20 down to 3-0).
; Bits: HLT CE CO J | MI II RO RI | AI AO BI BO | DI DO OI OO | EO E0 E1 E2 | EC PO - -
;
; Every instruction runs six micro-steps. Steps 0 and 1 of every block fetch the
; next instruction; II at step 1 switches to the new opcode's block so steps 2 to 5
; are the instruction's own work. A step whose word is all zero gets the default
; word (PO alone) from the ROM builder. Opcodes without a block behave as NOP.
;
; Headings write operand forms without their comma: in this file a comma would
; end the line early and start a new one. mem is an address and imm a value.
"""


def main():
    build_table()
    out = [HEADER.rstrip("\n")]
    for opcode, form, meaning, steps in INSTRUCTIONS:
        out.append("")
        out.append(f"; {opcode:02X}  {form}  --  {meaning}")
        body = [step(*f) for f in FETCH] + steps
        if len(body) > 6:
            raise SystemExit(f"opcode {opcode:02X} needs more than six micro-steps")
        body += [step("")] * (6 - len(body))
        for number, item in enumerate(body):
            if isinstance(item, tuple):
                flag, lines = item
                for value, (signals, note) in enumerate(lines):
                    flags = ["*", "*", "*"]
                    flags[FLAG_COLUMN[flag]] = str(value)
                    out.append(line(opcode, number, flags, signals, f"{flag}={value}: {note}"))
            else:
                (signals, note), = item
                out.append(line(opcode, number, "***", signals, note))
        if opcode == 0xFF:
            # The builder fills a block up to micro-step F from the source; the counter
            # never gets there, but the last block must reach it before the source ends.
            out.append(line(opcode, 0xF, "***", "", "never reached: ends the source"))
    for text in out:
        # The ROM builder ends a record at a comma and takes any record that starts with a
        # hexadecimal digit for a microcode line, so comments must avoid both.
        if "," in text or (text and not text.startswith(";") and text.count("\t") != 11):
            raise SystemExit(f"line the ROM builder would misread: {text}")
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
