#!/usr/bin/env python3
# Writes the seed inputs of the fuzz programs into tests/fuzz/corpus/<name>/ (run from the
# checkout root). The seeds are committed; run this again only to change them.
import os, struct, glob
root='tests/fuzz/corpus'
def put(name, i, data):
    if isinstance(data,str): data=data.encode('latin-1')
    open(f'{root}/{name}/seed_{i:02d}','wb').write(data)

lines=open('tests/data/tweaks/snapshot_known_state.DAT','rb').read().replace(b'\r',b'').split(b'\n')
entries=[l for l in lines if l.count(b',')>=2]
picked=[]; seen=set()
for l in entries:
    t=l.split(b',')[1].strip()
    if t not in seen or len(picked)<6:
        seen.add(t); picked.append(l)
extra=[b'AutoAdminLogon, BOOL, 1', b'LegalNoticeText, STRING, Hola, mundo, con comas',
       b'DefaultUserName, STRING, Jos\xe9 Mu\xf1oz', b'MaxCmds, LONG, -1', b'MaxCmds, LONG, +50',
       b'MaxCmds, LONG, 99999999999999999999', b'MaxCmds, DWORD, 1', b' , BOOL, 1', b'no commas here',
       b'one, comma', b'\tName\t,\tLONG\t,\t7\t', b'']
for i,l in enumerate(picked[:8]+extra): put('snapshot_line', i, l)

paths=['C:\\WINDOWS\\system32\\stdole2.tlb', 'C:\\WINDOWS\\system32\\msxml3.dll\\2', 'C:\\Program Files\\App\\app.tlb\\12',
       '\\3', 'C:\\x\\', 'arial.ttf', 'C:\\WINDOWS\\Fonts\\tahoma.ttf', 'C:\\Help', 'C:\\Help\\', '.txt\t', '.txt',
       '.doc\topen\tC:\\missing\\word.exe', 'Escritorio\\Mi programa.lnk', 'Sitio.url', 'C:\\WINDOWS\\system32\\',
       'Espa\xf1ol\\Canci\xf3n.dll\\1', 'data\x00after zero']
for i,p in enumerate(paths): put('registry_paths', i, p)

# FuzzedDataProvider takes strings from the front (a backslash and another byte end one; a doubled
# backslash is one backslash) and integers and bools from the back.
def fdp(strings, tail):
    body=b''
    for s in strings: body+=s.replace(b'\\', b'\\\\')+b'\\n'
    return body+bytes(tail)
put('reg_export', 0, fdp([b'Software\\Veltra', b'Path "quoted"', b'"C:\\Program Files\\x.exe" /a\x00'], [1,0,1,1,1]))
put('reg_export', 1, fdp([b'Software\\Run', b'', b'C:\\app.exe\x00', b'Count', b'\xef\xbe\xad\xde'], [2,1,0,0,2,3,0,1]))
put('reg_export', 2, fdp([b'Software\\Bytes', b'Big', bytes(range(256))], [1,1,2,0,1]))
put('reg_export', 3, fdp([b'Software\\Line', b'Line', b'a\r\nb\x00', b'Espa\xf1ol', b'Canci\xf3n\x00'], [2,3,0,1,0,1,1]))
put('reg_export', 4, fdp([b'Software\\Multi', b'Multi', b'one\x00two\x00\x00'], [1,1,4,0,1]))

pieces=[b'El tipo del sistema de archivos es NTFS.\r\n', b'CHKDSK est\xe1 comprobando archivos (etapa 1 de 3)...\r\n',
        b'0 percent completed.\r', b'1 percent completed.\r', b'50 percent completed.\r', b'100 percent completed.\r',
        b'  10481664 KB total disk space.\r\n     2048 KB in 5 hidden files.\r\n']
put('console_output', 0, b'\x00'+b'\x00'.join(pieces))
put('console_output', 1, b'\x32'+b'\x00'.join([b'49 percent completed.', b'50 percent completed.', b'51 percent completed.']))
put('console_output', 2, b'\x00'+b'  52428800 bytes total disk space.\r\n   1024 bytes in 1 files.')
# The recorded output of chkdsk and defrag, one piece per write of the tool (a line, or a progress
# update ending in a lone carriage return), cut to the reader's 255 bytes.
def pieces_by_write(text):
    out=[]; start=0
    for i,c in enumerate(text):
        end = c==0x0a or (c==0x0d and (i+1>=len(text) or text[i+1]!=0x0a))
        if end or i+1==len(text):
            out.append(text[start:i+1][:255]); start=i+1
    return out
for i,f in enumerate(sorted(glob.glob('tests/data/uicontrols/*.txt'))):
    put('console_output', 10+i, b'\x00'+b'\x00'.join(pieces_by_write(open(f,'rb').read())))
put('console_output', 3, b'\x63'+b'99 percent completed.\x00100 percent completed.\x00100 percent completed.')

# A network-interface object as 32-bit Windows lays out the records.
def block(instances, counter_size=8, codepage=0):
    ctrs=[(264,4,0x10400),(388,counter_size,0x10500)]
    cdefs=b''; off=8
    for idx,size,typ in ctrs:
        cdefs+=struct.pack('<IIIIIiIIII',40,idx,0,idx+1,0,0,100,typ,size,off); off+=size
    cb_len=off; insts=b''
    for name,recv,tot in instances:
        nm=(name.encode('utf-16-le')+b'\x00\x00') if codepage==0 else name.encode('latin-1')+b'\x00'
        while len(nm)%4: nm+=b'\x00'
        idef=struct.pack('<IIIiII',24+len(nm),0,0,-1,24,len(nm))+nm
        cb=struct.pack('<II',cb_len,0)+struct.pack('<I',recv)+(struct.pack('<Q',tot) if counter_size==8 else struct.pack('<I',tot))
        cb=cb+b'\x00'*(cb_len-len(cb))
        insts+=idef+cb
    deflen=64+len(cdefs); total=deflen+len(insts)
    obj=struct.pack('<IIIIIIIIIiiIqq',total,deflen,64,510,0,511,0,100,len(ctrs),1,len(instances),codepage,123456789,10000000)+cdefs+insts
    blk='PERF'.encode('utf-16-le')+struct.pack('<IIIIIIi',1,1,1,88+len(obj),88,1,510)+b'\x00'*20+struct.pack('<qqqII',123456789,10000000,0,0,0)
    assert len(blk)==88
    return blk+obj
put('perf_data', 0, b'\x00'+block([('Tarjeta Ethernet Intel(R) PRO/100',1000,5000),('MS TCP Loopback interface',0,42)]))
put('perf_data', 1, b'\x01'+block([('Realtek RTL8139',7,9)], counter_size=4))
put('perf_data', 2, b'\x00'+block([('Adaptador Espa\xf1ol',1,2)], codepage=1252))
put('perf_data', 3, b'\x00'+'PERF'.encode('utf-16-le')+b'\x00'*80)
put('perf_data', 4, b'\x02'+struct.pack('<II',238,6)+block([('x',1,2)]))

for i,f in enumerate(sorted(glob.glob('tests/data/cpuid/*.txt'))):
    put('cpu_info', i, (b'\x0e' if i == 0 else b'\x00')+open(f,'rb').read())
raw=b'\x01'
for leaf,regs in [(0,(2,0x756e6547,0x49656e69,0x6c65746e)),(1,(0x683,0,0,0x0387fbff)),(2,(0x03020101,0,0,0x0c040843))]:
    raw+=struct.pack('<IIIII',leaf,*regs)
put('cpu_info', 20, raw)

# REGEDIT4 files: the fix's own backup, what regedit writes (continued byte lists, deletions,
# comments, lone line feeds, Windows-1252 letters) and a few malformed ones.
os.makedirs(f'{root}/reg_import', exist_ok=True)
put('reg_import', 0, open('tests/data/registry/RegFix.reg','rb').read())
put('reg_import', 1, b'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Veltra]\r\n@="default"\r\n'
    b'"Path \\"quoted\\""="\\"C:\\\\Program Files\\\\x.exe\\" /a"\r\n"Count"=dword:deadbeef\r\n'
    b'"Big"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,17,18,\\\r\n'
    b'  19,1a,1b,1c,1d,1e,1f\r\n"Expand"=hex(2):25,53,79,73,74,65,6d,52,6f,6f,74,25,00\r\n'
    b'"Multi"=hex(7):61,00,62,00,00\r\n"None"=hex(0):\r\n"Odd"=hex(12345):05\r\n')
put('reg_import', 2, b'REGEDIT4\r\n; comment\r\n\r\n[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Gone]\r\n\r\n'
    b'[hkey_classes_root\\.vlt]\r\n"gone"=-\r\n@=-\r\n\r\n[HKEY_USERS\\.DEFAULT]\r\n[HKEY_CURRENT_CONFIG\\Software]\r\n')
put('reg_import', 3, b'REGEDIT4\n\n[HKEY_CURRENT_USER\\Espa\xf1ol]\n"Canci\xf3n"="\xe9\x80"\n"b" = hex: 01 , 2 ,\\\n\t ff\n')
put('reg_import', 4, b'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n"b"=hex:00,\\\r\n')
put('reg_import', 5, b'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\A\\\\B]\r\n"v"="x\\qy"\r\n')
put('reg_import', 6, b'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n"v"=dword:123456789\r\n')
put('reg_import', 7, b'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\a]b [c] ]\r\n"@"="="\r\n"[x]"="-"\r\n"r"="a\rb"\r\n')
