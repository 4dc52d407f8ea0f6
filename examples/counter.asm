; Counts on OUT from 0 up to one below the limit, then halts.

        MOV A,0
loop:
        OUT A
        INC A
        CMP A,limit         ; limit is defined further down
        JNZ loop
        END

limit:  16
