   MOV   A,   B   ; copy
	MOV	B,	A	; tabs
 	 
; comment line
loop:
  NOP
first:
second:
  MOV A ,B
