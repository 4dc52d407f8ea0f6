JMP far
x: 1,2
