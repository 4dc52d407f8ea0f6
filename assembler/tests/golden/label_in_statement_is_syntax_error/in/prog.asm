NOP
a: b: NOP
NOP
