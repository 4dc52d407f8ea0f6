; Multiplies two bytes by repeated addition: D = multiplicand * multiplier.
; OUT shows the running product after every addition; 13 * 11 ends on 143 (8F).

        MOV A,multiplier
        MOV count,A         ; count is a cell: no label defines it
        MOV D,0
again:
        MOV A,count
        CMP A,0
        JZ done
        DEC A
        MOV count,A
        MOV A,multiplicand
        ADD A,D
        MOV D,A
        OUT D
        JMP again
done:
        END

multiplicand:   13
multiplier:     11
