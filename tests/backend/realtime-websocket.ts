// A small WebSocket client for the realtime tests. Node 20 has no WebSocket
// of its own, and the client library accepts any constructor with the
// browser's interface as its transport. Besides that interface it can stop
// reading (`pause`), which is how a test plays a client that falls behind.
import { request } from 'node:http';
import { createHash, randomBytes } from 'node:crypto';
import type { Socket } from 'node:net';

const GUID = '258EAFA5-E914-47DA-95CA-C5AB0DC85B11';

export class TestWebSocket {
  static readonly CONNECTING = 0;
  static readonly OPEN = 1;
  static readonly CLOSING = 2;
  static readonly CLOSED = 3;

  readyState = TestWebSocket.CONNECTING;
  binaryType = 'arraybuffer';
  bufferedAmount = 0;
  readonly url: string;
  // Status of a refused handshake, for tests of the upgrade itself.
  refusedStatus = 0;
  onopen: ((ev: unknown) => void) | null = null;
  onmessage: ((ev: { data: string | ArrayBuffer }) => void) | null = null;
  onclose: ((ev: { code: number; reason: string; wasClean: boolean }) => void) | null = null;
  onerror: ((ev: unknown) => void) | null = null;

  private socket?: Socket;
  // Received bytes not yet framed, kept as chunks so that a large frame
  // arriving in many pieces is joined once, not once per piece.
  private chunks: Buffer[] = [];
  private buffered = 0;
  private fragments: Buffer[] = [];
  private fragmentOpcode = 0;
  private closed = false;

  constructor(url: string) {
    this.url = url;
    const u = new URL(url.replace(/^ws/, 'http'));
    const key = randomBytes(16).toString('base64');
    const req = request({
      host: u.hostname,
      port: u.port,
      path: u.pathname + u.search,
      headers: { Connection: 'Upgrade', Upgrade: 'websocket', 'Sec-WebSocket-Key': key, 'Sec-WebSocket-Version': '13' },
    });
    req.on('upgrade', (res, socket, head) => {
      const expected = createHash('sha1').update(key + GUID).digest('base64');
      if (res.headers['sec-websocket-accept'] !== expected) {
        socket.destroy();
        this.fail(new Error('bad handshake answer'));
        return;
      }
      this.socket = socket;
      socket.setNoDelay(true);
      socket.on('data', (d: Buffer) => this.receive(d));
      socket.on('close', () => this.finish(1006, ''));
      socket.on('error', (e) => this.fail(e));
      this.readyState = TestWebSocket.OPEN;
      setImmediate(() => {
        this.onopen?.({});
        if (head.length) this.receive(head);
      });
    });
    req.on('response', (res) => {
      this.refusedStatus = res.statusCode ?? 0;
      res.resume();
      this.fail(new Error(`handshake refused with ${res.statusCode}`));
    });
    req.on('error', (e) => this.fail(e));
    req.end();
  }

  send(data: string | ArrayBuffer | ArrayBufferView) {
    if (this.readyState !== TestWebSocket.OPEN || !this.socket) throw new Error('socket not open');
    if (typeof data === 'string') this.writeFrame(1, Buffer.from(data, 'utf8'));
    else if (data instanceof ArrayBuffer) this.writeFrame(2, Buffer.from(data));
    else this.writeFrame(2, Buffer.from(data.buffer, data.byteOffset, data.byteLength));
  }

  close(code = 1000, reason = '') {
    if (this.readyState >= TestWebSocket.CLOSING) return;
    this.readyState = TestWebSocket.CLOSING;
    if (this.socket) {
      const body = Buffer.alloc(2 + Buffer.byteLength(reason));
      body.writeUInt16BE(code, 0);
      body.write(reason, 2);
      this.writeFrame(8, body);
      this.socket.end();
    }
  }

  // Stops reading: the peer's writes pile up in the kernel buffers and then
  // in the server's queue for this socket.
  pause() {
    this.socket?.pause();
  }
  resume() {
    this.socket?.resume();
  }
  destroy() {
    this.socket?.destroy();
  }

  private writeFrame(opcode: number, payload: Buffer) {
    const mask = randomBytes(4);
    let header: Buffer;
    if (payload.length < 126) {
      header = Buffer.from([0x80 | opcode, 0x80 | payload.length]);
    } else if (payload.length < 65536) {
      header = Buffer.alloc(4);
      header[0] = 0x80 | opcode;
      header[1] = 0x80 | 126;
      header.writeUInt16BE(payload.length, 2);
    } else {
      header = Buffer.alloc(10);
      header[0] = 0x80 | opcode;
      header[1] = 0x80 | 127;
      header.writeBigUInt64BE(BigInt(payload.length), 2);
    }
    const masked = Buffer.alloc(payload.length);
    const whole = payload.length & ~3;
    const m32 = mask.readUInt32LE(0);
    for (let i = 0; i < whole; i += 4) masked.writeUInt32LE((payload.readUInt32LE(i) ^ m32) >>> 0, i);
    for (let i = whole; i < payload.length; i++) masked[i] = payload[i] ^ mask[i & 3];
    this.socket!.write(Buffer.concat([header, mask, masked]));
  }

  private receive(chunk: Buffer) {
    this.chunks.push(chunk);
    this.buffered += chunk.length;
    for (;;) {
      if (this.buffered < 2) return;
      const head = this.peek(Math.min(this.buffered, 14));
      const fin = (head[0] & 0x80) !== 0;
      const opcode = head[0] & 0x0f;
      let length = head[1] & 0x7f;
      let offset = 2;
      if (length === 126) {
        if (head.length < 4) return;
        length = head.readUInt16BE(2);
        offset = 4;
      } else if (length === 127) {
        if (head.length < 10) return;
        length = Number(head.readBigUInt64BE(2));
        offset = 10;
      }
      if (head[1] & 0x80) offset += 4; // servers do not mask; tolerate it anyway
      if (this.buffered < offset + length) return;
      const all = this.chunks.length === 1 ? this.chunks[0] : Buffer.concat(this.chunks, this.buffered);
      const payload = Buffer.from(all.subarray(offset, offset + length));
      const rest = all.subarray(offset + length);
      this.chunks = rest.length ? [rest] : [];
      this.buffered = rest.length;
      this.frame(fin, opcode, payload);
    }
  }

  private peek(n: number): Buffer {
    if (this.chunks[0].length >= n) return this.chunks[0];
    const joined = Buffer.concat(this.chunks, this.buffered);
    this.chunks = [joined];
    return joined;
  }

  private frame(fin: boolean, opcode: number, payload: Buffer) {
    if (opcode === 9) return this.writeFrame(10, payload); // ping -> pong
    if (opcode === 10) return;
    if (opcode === 8) {
      const code = payload.length >= 2 ? payload.readUInt16BE(0) : 1005;
      if (this.readyState === TestWebSocket.OPEN) {
        this.readyState = TestWebSocket.CLOSING;
        this.writeFrame(8, payload.subarray(0, 2));
        this.socket?.end();
      }
      this.finish(code, payload.subarray(2).toString('utf8'));
      return;
    }
    if (opcode !== 0) {
      this.fragmentOpcode = opcode;
      this.fragments = [];
    }
    this.fragments.push(payload);
    if (!fin) return;
    const whole = Buffer.concat(this.fragments);
    this.fragments = [];
    const data =
      this.fragmentOpcode === 1
        ? whole.toString('utf8')
        : whole.buffer.slice(whole.byteOffset, whole.byteOffset + whole.byteLength);
    this.onmessage?.({ data });
  }

  private fail(e: unknown) {
    this.onerror?.(e);
    this.finish(1006, '');
  }

  private finish(code: number, reason: string) {
    if (this.closed) return;
    this.closed = true;
    this.readyState = TestWebSocket.CLOSED;
    this.socket?.destroy();
    this.onclose?.({ code, reason, wasClean: code === 1000 });
  }
}
