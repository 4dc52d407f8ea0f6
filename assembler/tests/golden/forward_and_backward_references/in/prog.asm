JMP loop
MOV A,[count]
MOV B,count
loop: NOP
JMP LOOP
JMP [Loop]
