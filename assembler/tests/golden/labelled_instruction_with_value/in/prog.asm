start: MOV A,5
x: 5,loop
