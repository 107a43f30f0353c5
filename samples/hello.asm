; Tintra sample: x86 assembly
.model small
.code
start:	mov ax, @data
	mov ds, ax
	mov dx, offset msg	; the text
	mov ah, 09h
	int 21h
msg	db "Hello, Tintra!$", 0
end start
