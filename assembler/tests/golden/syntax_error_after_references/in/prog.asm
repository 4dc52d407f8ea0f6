JMP loop
MOV A,[count]
loop: NOP
bad line
NOP
