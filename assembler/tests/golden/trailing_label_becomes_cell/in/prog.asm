MOV A,buffer
NOP
buffer:
