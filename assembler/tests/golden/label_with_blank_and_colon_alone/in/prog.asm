loop :
: NOP
x: "a  b, c"
