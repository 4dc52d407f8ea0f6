x: 1,2,3
last: NOP
