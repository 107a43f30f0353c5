#!/usr/bin/env bash
# Converts small sources with the shipped syntax files and checks what a reader of the markup
# sees: which text is a comment, a string or a listed word, where a language's rules decide it.
# Usage: check_language_samples.sh REPOSITORY_ROOT TINTRA_COLORIZE
set -u
root=${1:?repository root}
program=${2:?tintra-colorize}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Six distinct colours (stored as 0x00BBGGRR, so they read the same both ways).
cat >"$work/settings.ini" <<'INI'
[COLORS]
Keyword=111111
Macro=222222
Register=333333
Quotation=444444
Comment=555555
LineNum=666666
[MISC]
Change_Tab_To_Space=0
Change_Space_To_Nbsp=0
Change_CRLF_To_Br=0
INI

# One case a line, fields split by " ~ ": the language, the source (printf %b escapes), and a
# piece the markup must hold. K, M, R, S and C stand for the Keyword, Macro, Register,
# Quotation and Comment colours' <font> openers.
cases=$(cat <<'CASES'
sql ~ AS $$\n  SELECT 1; -- it's the body\n$$ ~ <K>SELECT</font> 1; <C>-- it's the body</font>
sql ~ AS $$ SELECT 'a' $$ ~ $$ <K>SELECT</font> <S>'a'</font> $$
sql ~ ) RETURNS int LANGUAGE C STRICT; ~ <K>LANGUAGE</font> <K>C</font> <K>STRICT</font>
sql ~ SELECT 'it''s' AS x ~ <S>'it''s'</font> <K>AS</font> x
make ~ X = a\#b # note ~ X = a\#b <C># note</font>
make ~ # top\nall: ~ <C># top</font>
make ~ all:\n\techo "$(CC)" # run ~ <S>"</font>$(<M>CC</font>)<S>"</font> <C># run</font>
make ~ N = $$#args ~ N = $$#args
make ~ all:\n\techo "v=$(V) ${W} $$HOME" ~ <S>"v=</font>$(V)<S> </font>${W}<S> $$HOME"</font>
typescript ~ let s: WebSocket | undefined; ~ s: <M>WebSocket</font> |
typescript ~ const e: MessageEvent = x; ~ e: <M>MessageEvent</font> =
haskell ~ r :: IORef Word8 ~ :: <M>IORef</font> <M>Word8</font>
matlab ~ v = get(h, 'Color'); ~ v = <R>get</font>(h, <S>'Color'</font>);
toml ~ on = true # yes ~ on = <M>true</font> <C># yes</font>
json ~ {"a": "x // y /* z */"} // note ~ {<S>"a"</font>: <S>"x // y /* z */"</font>} <C>// note</font>
json ~ {"b": true, "c": 1} /* note */ ~ <S>"b"</font>: <M>true</font>, <S>"c"</font>: 1} <C>/* note */</font>
css ~ a { background-color: red; } /* x */ ~ <K>background-color</font>: <M>red</font>; } <C>/* x */</font>
css ~ b { background: url(img/a.png) no-repeat; } ~ <S>url(img/a.png)</font> <M>no-repeat</font>;
css ~ c { content: "it's"; width: calc(1px); } ~ <S>"it's"</font>; <K>width</font>: <R>calc</font>(1px)
json ~ ["say \"hi\"", null] ~ [<S>"say \"hi\""</font>, <M>null</font>]
perl ~ local $" = ', '; # sep ~ $" = <S>', '</font>; <C># sep</font>
perl ~ my @m = ($`, $'); print "x"; ~ ($`, $'); <R>print</font> <S>"x"</font>;
erlang ~ X = $", Y = "a". ~ X = $", Y = <S>"a"</font>.
erlang ~ T = $%, ok. % note ~ T = $%, ok. <C>% note</font>
erlang ~ {'EXIT', P} ~ {'EXIT', P}
ocaml ~ let f (x : 'a) = 'b' ~ (x : 'a) = <S>'b'</font>
ocaml ~ (* a (* b *) c *) x ~ <C>(* a (* b *) c *)</font> x
ocaml ~ let s = {|a "b|} ~ <S>{|a "b|}</font>
scheme ~ (f #\\" "s") ~ (f #\" <S>"s"</font>)
scheme ~ (f #:key 'sym) ~ <K>#:key</font> <S>'sym</font>
awk ~ x = a / b / c ~ x = a / b / c
qml ~ Rectangle { color: bg; font.pixelSize: 12; width: size } ~ { color: bg; font.pixelSize: 12; width: size }
qml ~ property string s: Date.now() ~ <K>property</font> <M>string</font> s: <M>Date</font>.now()
awk ~ if (/ab+c/) n++ ~ (<S>/ab+c/</font>)
d ~ auto s = `C:\\x` ~ <S>`C:\x`</font>
d ~ /+ a +/ x ~ <C>/+ a +/</font> x
tcl ~ upvar #0 x ;# note\nputs a#b ~ #0 x ;<C># note</font>
fish ~ echo 'it\\'s' # c ~ <S>'it\'s'</font> <C># c</font>
fish ~ echo a#b \\# x ~ a#b \# x
fish ~ echo "v=$x $(pwd) \\"q\\"" ~ <S>"v=</font>$x<S> </font>$(<R>pwd</font>)<S> \"q\""</font>
fish ~ echo "a\nb" end ~ b"</font> <K>end</font>
haxe ~ trace('a $b ${c + "}"} d'); ~ <S>'a $</font>b<S> ${</font>c + <S>"}"</font><S>} d'</font>
haxe ~ var r = ~/a\\/b'c/g; ~ = <S>~/a\/b'c/g</font>;
haxe ~ var q = a / b; // c'd ~ a / b; <C>// c'd</font>
haxe ~ var s = "one\ntwo"; ~ two"</font>;
d ~ /+ a /+ b +/ c +/ x /* d /* e */ f ~ <C>/+ a /+ b +/ c +/</font> x <C>/* d /* e */</font> f
ada ~ C := ''' & X'First & T'('a'); -- c ~ := <S>'''</font> &amp; X'First &amp; T'(<S>'a'</font>); <C>-- c</font>
ada ~ M : String := "a""--b"; ~ <M>String</font> := <S>"a""--b"</font>;
vala ~ s = @"$a=$(b + "c")"; ~ <S>@"$</font>a<S>=</font>$(b + <S>"c"</font>)<S>"</font>;
vala ~ t = """a \\n "b" // c"""; // d ~ <S>"""a \n "b" // c"""</font>; <C>// d</font>
glsl ~ uniform sampler2D t; /* a /* b */ x = texture(t, uv); ~ <K>uniform</font> <M>sampler2D</font> t; <C>/* a /* b */</font> x = <R>texture</font>(t, uv);
dockerfile ~ ENV C=#fff TAG=v1#2 ~ <K>ENV</font> C=#fff TAG=v1#2
dockerfile ~ FROM a\n  # note\nRUN make cmd # why ~ <K>RUN</font> make cmd <C># why</font>
dockerfile ~ FROM a\n  # note ~   <C># note</font>
vhdl ~ if clk'event and s = '1' then ~ clk'event <K>and</font> s = <S>'1'</font> <K>then</font>
vhdl ~ x := "a""b"; -- c ~ <S>"a""b"</font>; <C>-- c</font>
protobuf ~ int32 x = 1 [default = 2]; // c ~ [<K>default</font> = 2]; <C>// c</font>
fortran ~ s = 'it''s ! no' ! note ~ s = <S>'it''s ! no'</font> <C>! note</font>
fortran ~ x = "a\\" // 'b' ~ x = <S>"a\"</font> // <S>'b'</font>
elisp ~ (setq c ?\\" s "x") ; n ~ c ?\" s <S>"x"</font>) <C>; n</font>
elisp ~ (mapcar #'car '(a)) ~ #'<R>car</font> '(a)
clojure ~ (f \\" {:k "v"}) ~ (f \" {<S>:k</font> <S>"v"</font>})
clojure ~ (re-find #"a;b" s) ; c ~ #<S>"a;b"</font> s) <C>; c</font>
commonlisp ~ (:export #:a '*b* #'car) ~ (<S>:export</font> <S>#:a</font> <S>'*b*</font> #'<R>car</font>)
batch ~ @rem x & y ~ @<C>rem x &amp; y</font>
batch ~ echo "%~dp0\\a %X%" ^& rem y ~ <K>echo</font> <S>"</font>%~dp0<S>\a </font>%X%<S>"</font> ^&amp; <K>rem</font> y
latex ~ \\def\\a{x\\relax} 1\\%% c ~ <K>\def</font><K>\a</font>{x<K>\relax</font>} 1\%<C>% c</font>
xml ~ <n>7</n> ~ <K>&lt;n</font>&gt;7<K>&lt;/n</font>&gt;
fortranfixed ~ CALL X ! y ~ <C>CALL X ! y</font>
fortranfixed ~       CALL Y ! c ~       <K>CALL</font> Y <C>! c</font>
verilog ~ $display("a // b"); // c ~ <R>$display</font>(<S>"a // b"</font>); <C>// c</font>
verilog ~ `define W 8 ~ <K>`define</font> W 8
xml ~ <a x="1" y = 'it'>it's "q"</a> ~ x=<S>"1"</font> y = <S>'it'</font>&gt;it's "q"<K>&lt;/a</font>&gt;
xml ~ <p v="x\\">y <!-- a "b" --> ~ v=<S>"x\"</font>&gt;y <C>&lt;!-- a "b" --&gt;</font>
xml ~ <xsl:value-of select="@n"/> <a t="one\ntwo"> ~ <K>&lt;xsl:value-of</font> select=<S>"@n"</font>/&gt;
xml ~ <a t="one\ntwo"> b ~ two"</font>&gt; b
xml ~ <a><![CDATA[ x<b "it's" ]]></a> ~ <S>&lt;![CDATA[ x&lt;b "it's" ]]&gt;</font><K>&lt;/a</font>
vim ~ let s = 1\n  " it's "a" note ~   <C>" it's "a" note</font>
vim ~ let s = "a\\"b" . 'it''s' ~ = <S>"a\"b"</font> . <S>'it''s'</font>
vim ~ silent %s/a'b\\/c/ ~ %<K>s</font><S>/a'b\/c/</font>
vim ~ if a ==# b | call foo#bar() | endif ~ ==# <K>b</font> | <K>call</font> foo#bar() | <K>endif</font>
vim ~ vim9script\n  # it's a note ~   <C># it's a note</font>
nim ~ let p = r"C:\\x" & "e\\"s" & re"a""b" ~ <S>r"C:\x"</font> &amp; <S>"e\"s"</font> &amp; <S>re"a""b"</font>
nim ~ let c = 1'u8 + ord('a') # c ~ 1'u8 + <R>ord</font>(<S>'a'</font>) <C># c</font>
nim ~ #[ a #[ b ]# c ]# x ~ <C>#[ a #[ b ]# c ]#</font> x
nim ~ let t = """a\n"b" """ & fmt"{x}\\" ~ "b" """</font> &amp; <S>fmt"{x}\"</font>
CASES
)

fail=0
n=0
while IFS= read -r line; do
  [ -n "$line" ] || continue
  language=${line%% ~ *}
  rest=${line#* ~ }
  source=${rest%% ~ *}
  want=${rest#* ~ }
  want=${want//<K>/<font color=#111111>}
  want=${want//<M>/<font color=#222222>}
  want=${want//<R>/<font color=#333333>}
  want=${want//<S>/<font color=#444444>}
  want=${want//<C>/<font color=#555555>}
  n=$((n + 1))
  printf '%b\n' "$source" >"$work/case$n"
  if ! markup=$("$program" --settings "$work/settings.ini" --stx-dir "$root/stx" \
      --type "$language" -o - "$work/case$n" 2>&1); then
    echo "$language: \"$source\": the program failed: $markup"
    fail=1
    continue
  fi
  markup=${markup//$'\r'/}
  if [[ "$markup" != *"$want"* ]]; then
    echo "$language: \"$source\""
    echo "  wanted: $want"
    echo "  got:    $markup"
    fail=1
  fi
done <<<"$cases"

# Scripts without an extension, known by the interpreter their first line runs: one case a line,
# the words after "#!/usr/bin/env ", the script's body, a piece the markup must hold.
scripts=$(cat <<'SCRIPTS'
node ~ let x = 1 // c ~ <K>let</font> x = 1 <C>// c</font>
nodejs ~ let x = 1 // c ~ <K>let</font> x = 1 <C>// c</font>
-S deno run ~ let x = 1 // c ~ <K>let</font> x = 1 <C>// c</font>
sh ~ if true; then :; fi # c ~ <K>fi</font> <C># c</font>
fish ~ if true; end # c ~ <K>end</font> <C># c</font>
bash ~ if true; then :; fi # c ~ <K>fi</font> <C># c</font>
dash ~ if true; then :; fi # c ~ <K>fi</font> <C># c</font>
zsh ~ if true; then :; fi # c ~ <K>fi</font> <C># c</font>
ksh93 ~ if true; then :; fi # c ~ <K>fi</font> <C># c</font>
mksh ~ if true; then :; fi # c ~ <K>fi</font> <C># c</font>
ash ~ if true; then :; fi # c ~ <K>fi</font> <C># c</font>
pwsh ~ $x = 1 <# c #> ~ <C><# c #></font>
Rscript ~ f <- function() 1 # c ~ <K>function</font>() 1 <C># c</font>
python3.11 ~ def f(): pass # c ~ <K>def</font> f(): <K>pass</font> <C># c</font>
pypy3 ~ def f(): pass # c ~ <K>def</font> f(): <K>pass</font> <C># c</font>
ruby ~ def f; end # c ~ <K>end</font> <C># c</font>
ruby ~ alias $PM $`  # the match before ~ $`  <C># the match before</font>
perl ~ my $x = 1; # c ~ <K>my</font> $x = 1; <C># c</font>
php ~ <?php echo 1; // c ~ <K>echo</font> 1; <C>// c</font>
lua5.4 ~ local x = 1 -- c ~ <K>local</font> x = 1 <C>-- c</font>
luajit ~ local x = 1 -- c ~ <K>local</font> x = 1 <C>-- c</font>
SCRIPTS
)
while IFS= read -r line; do
  interpreter=${line%% ~ *}
  rest=${line#* ~ }
  body=${rest%% ~ *}
  want=${rest#* ~ }
  want=${want//<K>/<font color=#111111>}
  want=${want//<C>/<font color=#555555>}
  printf '#!/usr/bin/env %s\n%s\n' "$interpreter" "$body" >"$work/script"
  markup=$(XDG_DATA_HOME="$work/none" "$program" --settings "$work/settings.ini" \
      --stx-dir "$root/stx" -o - "$work/script" 2>&1)
  markup=${markup//$'\r'/}
  markup=${markup//&lt;/<}
  markup=${markup//&gt;/>}
  if [[ "$markup" != *"$want"* ]]; then
    echo "#!/usr/bin/env $interpreter: \"$body\""
    echo "  wanted: $want"
    echo "  got:    $markup"
    fail=1
  fi
done <<<"$scripts"
[ "$fail" = 0 ] && echo "language samples OK"
exit "$fail"
