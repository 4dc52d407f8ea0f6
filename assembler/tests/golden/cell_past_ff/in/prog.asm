NOP
JMP far
