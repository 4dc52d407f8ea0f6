msg: "The quick brown fox jumps"
NOP
