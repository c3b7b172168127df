#include "broker/CodeRows.h"

namespace broker {

// Twenty orders of the 94 printable characters other than the caret. The server holds the
// same rows; they must never change, or no scrambled code would decode on the other side.
const std::array<std::string_view, kCodeRowCount> CodeRows = {
    R"row(_:KS7UP ~1$F,L9`{t\kTrC8uYb60A2pXRM;<]Gw"!4-J*}vEVdN#>f.si=([yIB?lO@zm5g%aehq&+W3|Hxjno/QZc)D')row",
    R"row(\B:X0f-|SG5NV`TDJAv<7O3~{ e6P"s!k+*iEU9]FZ8wC1(ltj&Mm'.?qxhz}/p_R#ynbc>QL)=o$uIWr2[,4H%dgK;aY@)row",
    R"row(Y (r0eg\?-.R}`fG=iBJ97t&:$/~Wk%m812;zjp)Xc+hv3M_Sxyn"[sqI6Z{5E4Hu'a#QUdL*!]FoPDCOTAbwlNV<|@K,>)row",
    R"row(|nRy}0f1IEdti2&+c~v[5sXl=omAJ>k)z6;FTB]G/aj`'8M@-?q4*Ze9QH_h{SrY !up#(K:OP<"V\U%x,gC$W3b7wLN.D)row",
    R"row(uO\R{M&Zo9gFw#'faQ2G8?S$YD3:/}.U5(hxcBCsP_!Vn]6EA14pk*>JWy~r7d,q%i+Nl<[;-z0eKbImvX=`@t"|LHjT ))row",
    R"row(@NpX?x -7E[t\MLg/3Vmb}:4O#{'UCw1AJy;qivFenT2r>uz`]o&|fQ.8"Yah(_jlk,c5=I0B)~6%K<PsSdRWZ+!HG9$*D)row",
    R"row(v1;_@6D]?,9-t['FAk `/&*HenNEb.gx7{ji(Cq!dI>=%#)QVoWwumK3h2TRyGPY<$f8Ur+L~"\:c5OZSl0sB}M4Jp|zXa)row",
    R"row(e{.n8NK"\t>upj :Hw6c)97VSdm@Y'!LF*$OCDzv|sy#P4f5r~T2g<`;Z%=b-JB[(GoE+3Aqk?Xh}QaWRMx_U]&I0,l1i/)row",
    R"row(TLbRj~H.6o;%(0[2e_`/7=PVIhBg,]JK+nAFtdQ4y?ps*cC9>E@D3$ }8mi-zr"xOa'|ZW1u{lGvw5kX!\&<YqU#f)NMS:)row",
    R"row(O%pL?iuhEY\o@:];K!*k"b#5+JTAWn/,V[2{BG-Pq0R>gyH'zX`.x&7w$4f(eQNv m1<ZS_=CD|rFI)s9tMca63~8d}Ulj)row",
    R"row(v.\0+Yq9Ri}37F[B&-,Z 6bazC%?nX2g5|r_x1OsJST(u>Kh'eM!Itl*V"{4EGLU<;)c~DpWo8kd$f:#`]/j=HywPA@mNQ)row",
    R"row(XDq3WoQG\a8z</sv!9'|-~7#+2KF.,AjkN54`lVMI}ChxeSp>Bc%?tyPUwr[*H:_E(OR;)Yg6@fuLi"1=T${Zd b&]m0nJ)row",
    R"row(vX7wh+-_;]m/L@}Vo?,3H9zPWd8c6tqlkGfg'&Nu(0S1B"yOj<5YFa`{i\#)r!$eI~E[:4xR>Qn AU2p*sM.KCZT|Db=%J)row",
    R"row(OKRqnMbD|X}UwJ(B#@<G)pf9%`0s]26!8Nvt_,oSzLT1E :h'~gC;Q7iF{x->=.Vj[I\*$"rZ/k+HPd45AcYe&lmyuW?a3)row",
    R"row(Y`qXcf}BUA,z@d=Q5l8sJ WD0yij\Sreg"|Z*EVm#!w6-h);uN2Go/+P:aO9~v>.p_bF(]kC4[1n3{tRMx&'T?H7%IKL$<)row",
    R"row(jW7qF2O&U*:]3Vy?A)cZ.tg@MrshIwT4"RdK{>`f$p'!B6\95zYe%[J(D+/-LSu;x}#nEv81GlQik|,0_Hb NoaP~XmC=<)row",
    R"row(%[S"?VoGDxis</~8'A;2dkbIUZX)f3OwC>4(,.HT:!5jBM#7_ *]m=1&YKurzlqQF}c6{tE9NpRL+WaPhng`-v@0Jy|$e\)row",
    R"row(geaI>f8F-",RJs/tW*#(V0icDwyrTm\|?&u!K@QLH:q=dhxOEM%[Sb9Gv2$ {C<A43]'k.pj;nBlX6UN_5~7+ZP)1`z}Yo)row",
    R"row(f4@a:\)Y1#<veXltr%VK{}H*-I`_ZUnpM&!c"PS9yEzb>FJT[L3?Cus'wWx]0$(Nh7DqA |kO5,oji6g~2Q;8G+d/=mRB.)row",
    R"row(!p_e])C>?xAmGL~T@"%+ItdB*hW=1DU;VaE3SZv,bjk\` $&u0<cX2oNY[:yKwn{fH4s-/l865FMOJgirQq}(|#.z9'PR7)row",
};

}  // namespace broker
