loop: JMP loop
done:
