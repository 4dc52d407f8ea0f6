tbl: 1,2,3
chars: 'a','Z'
text: "Hi  there"
nums: 0FFH,-1,300,AH
twelve: 1,2,3,4,5,6,7,8,9,10,11,12
empty: "",7
NOP
