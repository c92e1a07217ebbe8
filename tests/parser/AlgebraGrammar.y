/* The grammar of the expression language for bison: one production per line,
   numbered as the parser's reduce actions are. The generated parser reads
   lines of token codes and answers "A" and the productions it reduced, in
   order, or "R" when it rejects the line. */
%{
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
static int tokens[8192];
static int count, position;
static char out[1 << 16];
static size_t used;
static void emit(int n) {
    if (used < sizeof out - 16) used += (size_t)snprintf(out + used, sizeof out - used, " %d", n);
}
static int yylex(void) { return position < count ? tokens[position++] : 0; }
static void yyerror(const char* message) { (void)message; }
%}
%expect 0
%token PLUS 52 MINUS 53 TIMES 54 DIVIDE 55 POWER 56 EQUAL 57 INEQUALITY 58 COMMA 59 OPEN 60 CLOSE 61
%token BRACKET_OPEN 62 BRACKET_CLOSE 63 LIST_OPEN 64 LIST_CLOSE 65 SEMICOLON 66 PRIME 67 INVERSE 68
%token SQRT 69 EXP 70 DIFF 71 IDENT 72 AND 73 OR 74 NOT 75 NUMBER 76 INTEGER 77
%start input
%%
input: statement { emit(1); } ;
statement: expression { emit(2); } ;
statement: condition { emit(3); } ;
statement: tuple { emit(4); } ;
tuple: OPEN expression COMMA expression CLOSE { emit(5); } ;
tuple: OPEN expression COMMA expression COMMA expression CLOSE { emit(6); } ;
condition: disjunction { emit(7); } ;
disjunction: conjunction { emit(8); } ;
disjunction: disjunction OR conjunction { emit(9); } ;
conjunction: negation { emit(10); } ;
conjunction: conjunction AND negation { emit(11); } ;
negation: relation { emit(12); } ;
negation: NOT relation { emit(13); } ;
relation: expression EQUAL expression { emit(14); } ;
relation: expression INEQUALITY expression { emit(15); } ;
conjunction: expression INEQUALITY expression INEQUALITY expression { emit(16); } ;
relation: OPEN condition CLOSE { emit(17); } ;
expression: additive { emit(18); } ;
additive: multiplicative { emit(19); } ;
additive: additive PLUS multiplicative { emit(20); } ;
additive: additive MINUS multiplicative { emit(21); } ;
multiplicative: unary { emit(22); } ;
multiplicative: multiplicative TIMES unary { emit(23); } ;
multiplicative: multiplicative DIVIDE unary { emit(24); } ;
unary: power { emit(25); } ;
unary: PLUS unary { emit(26); } ;
unary: MINUS unary { emit(27); } ;
power: application { emit(28); } ;
power: application POWER power { emit(29); } ;
application: primary { emit(30); } ;
application: IDENT OPEN CLOSE { emit(31); } ;
application: IDENT OPEN arguments CLOSE { emit(32); } ;
application: derived_function OPEN CLOSE { emit(33); } ;
application: derived_function OPEN arguments CLOSE { emit(34); } ;
application: SQRT OPEN expression CLOSE { emit(35); } ;
application: IDENT INVERSE OPEN arguments CLOSE { emit(36); } ;
application: DIFF OPEN arguments CLOSE { emit(37); } ;
application: IDENT BRACKET_OPEN primary BRACKET_CLOSE { emit(38); } ;
primary: IDENT { emit(39); } ;
derived_function: derived_function PRIME { emit(40); } ;
derived_function: IDENT PRIME { emit(41); } ;
primary: NUMBER { emit(42); } ;
primary: INTEGER { emit(43); } ;
primary: OPEN expression CLOSE { emit(44); } ;
primary: EXP { emit(45); } ;
expression: LIST_OPEN LIST_CLOSE { emit(46); } ;
expression: LIST_OPEN arguments LIST_CLOSE { emit(47); } ;
arguments: expression { emit(48); } ;
arguments: arguments COMMA expression { emit(49); } ;
arguments: condition { emit(50); } ;
arguments: arguments COMMA condition { emit(51); } ;
%%
int main(void) {
    static char line[1 << 16];
    while (fgets(line, sizeof line, stdin)) {
        count = 0;
        position = 0;
        used = 0;
        out[0] = 0;
        for (char* p = strtok(line, " \n"); p && count < 8192; p = strtok(NULL, " \n")) tokens[count++] = atoi(p);
        if (yyparse() == 0) {
            printf("A%s\n", out);
        } else {
            printf("R\n");
        }
    }
    return 0;
}
