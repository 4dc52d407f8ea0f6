MOV A,5
loop: JMP loop
