NOP
ENDNOP
MOV A,B
OUT A garbage
more garbage
