; The Fibonacci numbers below 256 on OUT: 0 1 1 2 3 5 ... 233.
; A holds the newest number and D the one before it.

        MOV A,0
        MOV D,1
next:
        OUT A
        MOV newest,A        ; no label defines newest: the assembler makes it a cell
        ADD A,D
        JC done             ; the next number would not fit in a byte
        MOV D,newest
        JMP next
done:
        END
