JMP count
JZ flag
MOV [count],A
MOV A,5
MOV B,[count]
x : NOP
NOP
JMP x
MOV A,COUNT
