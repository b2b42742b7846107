// Hostile floods against a running service, with one well-behaved client
// measured throughout (a benchmark, not a test: nothing here runs in CI).
// Run: node --import tsx bench/backend/flood-load.ts [path/to/tovik-backend]
//
// Phases, each about 15 s, the well-behaved client reading a small table
// every 50 ms over its own keep-alive connection from 127.0.0.1, and a fresh
// connection every second; the floods come from other loopback addresses
// (127.0.0.2 and up), as they would from other machines:
// 1. bodies: 60 connections announce 50 MiB uploads without a key and send
//    them as fast as they can, again and again.
// 2. frames: 40 anonymous WebSockets each send a 30 MB text frame, again and
//    again.
// 3. slots: 4,100 connections send half a header and then nothing, and
//    4,100 more a header and half a body.
// 4. descriptors: a second service limited to 300 open files gets 1,000
//    connections at once; its CPU time and log lines are counted.
// Goals: every answer of the well-behaved client within 100 ms, the
// service's resident memory under 1 GiB. Each flood runs in a child
// process of its own, so the measured client's event loop is not the one
// pumping the flood.
import { spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { Agent, request } from 'node:http';
import { connect, type Socket } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { randomBytes } from 'node:crypto';

const key = 'sb_publishable_tovik-local-development-key0001';
const here = path.dirname(fileURLToPath(import.meta.url));
const bin = process.argv[2] ?? path.join(here, '..', '..', 'build', 'tovik-backend');
const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));
const phaseSeconds = 15;

interface Service {
  port: number;
  child: ChildProcess;
  log: () => string;
  dir: string;
}

async function start(args: string[] = [], prefix: string[] = []): Promise<Service> {
  const dir = mkdtempSync(path.join(tmpdir(), 'tovik-flood-'));
  const port = 20000 + Math.floor(Math.random() * 20000);
  const argv = [...prefix, bin, '--listen', `127.0.0.1:${port}`, '--data-dir', dir, ...args];
  const child = spawn(argv[0], argv.slice(1), { stdio: ['ignore', 'ignore', 'pipe'] });
  let log = '';
  child.stderr!.on('data', (d) => (log += d.toString()));
  for (let i = 0; i < 200; i++) {
    try {
      if ((await fetch(`http://127.0.0.1:${port}/auth/v1/health`)).ok) break;
    } catch {
      // not yet listening
    }
    await sleep(50);
  }
  return { port, child, log: () => log, dir };
}

function residentMiB(pid: number): number {
  const m = readFileSync(`/proc/${pid}/status`, 'utf8').match(/VmRSS:\s+(\d+) kB/);
  return m ? Number(m[1]) / 1024 : 0;
}

function cpuSeconds(pid: number): number {
  const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return (Number(fields[11]) + Number(fields[12])) / 100;
}

// The well-behaved client: a signed-in reader on a kept connection, plus a
// new connection each second.
class Reader {
  latencies: number[] = [];
  failures = 0;
  private agent = new Agent({ keepAlive: true, maxSockets: 1, localAddress: '127.0.0.1' } as never);
  constructor(private port: number, private token: string) {}

  once(fresh: boolean): Promise<void> {
    const started = performance.now();
    return new Promise((resolve) => {
      const req = request(
        {
          host: '127.0.0.1',
          port: this.port,
          path: '/rest/v1/projects?select=id,title',
          headers: { apikey: key, authorization: `Bearer ${this.token}` },
          agent: fresh ? new Agent({ keepAlive: false, localAddress: '127.0.0.1' } as never) : this.agent,
          timeout: 5000,
        },
        (res) => {
          res.resume();
          res.on('end', () => {
            if (res.statusCode === 200) this.latencies.push(performance.now() - started);
            else this.failures++;
            resolve();
          });
        },
      );
      req.on('error', () => {
        this.failures++;
        resolve();
      });
      req.on('timeout', () => req.destroy());
      req.end();
    });
  }

  async run(until: () => boolean) {
    let tick = 0;
    while (!until()) {
      await this.once(tick % 20 === 0);
      tick++;
      await sleep(50);
    }
  }

  report() {
    const s = [...this.latencies].sort((a, b) => a - b);
    const at = (q: number) => (s.length ? s[Math.min(s.length - 1, Math.floor(q * s.length))].toFixed(1) : '-');
    const over = s.filter((v) => v > 100).length;
    return `answers ${s.length}, failures ${this.failures}, p50 ${at(0.5)} ms, p99 ${at(0.99)} ms, max ${at(1)} ms, over 100 ms: ${over}`;
  }
}

let nextAddress = 2;
const floodAddress = () => `127.0.0.${2 + (nextAddress++ % 200)}`;

function openRaw(port: number, onConnect: (s: Socket) => void): Socket {
  const s = connect({ host: '127.0.0.1', port, localAddress: floodAddress() }, () => onConnect(s));
  s.on('error', () => {});
  return s;
}

// Phase 1: 50 MiB bodies without a key, sent at full speed.
function floodBodies(port: number, stop: () => boolean) {
  const chunk = Buffer.alloc(1 << 20, 120);
  const one = () => {
    if (stop()) return;
    const s = openRaw(port, () => {
      s.write(
        `POST /storage/v1/object/user-uploads/x/file.bin HTTP/1.1\r\nHost: x\r\nContent-Type: application/octet-stream\r\nContent-Length: ${50 * 1024 * 1024}\r\n\r\n`,
      );
      let sent = 0;
      const pump = () => {
        while (sent < 50 && !s.destroyed) {
          sent++;
          if (!s.write(chunk)) return s.once('drain', pump);
        }
      };
      pump();
    });
    s.resume();
    s.on('close', () => setTimeout(one, 10));
  };
  for (let i = 0; i < 60; i++) one();
}

// Phase 2: anonymous WebSockets sending 30 MB text frames.
function floodFrames(port: number, stop: () => boolean) {
  const size = 30 * 1000 * 1000;
  const payload = Buffer.alloc(size, 49); // "111…", masked below
  payload[0] = 91; // "["
  const one = () => {
    if (stop()) return;
    const s = openRaw(port, () => {
      s.write(
        `GET /realtime/v1/websocket?apikey=${key}&vsn=1.0.0 HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: ${randomBytes(16).toString('base64')}\r\nSec-WebSocket-Version: 13\r\n\r\n`,
      );
    });
    let upgraded = false;
    s.on('data', () => {
      if (upgraded) return;
      upgraded = true;
      const header = Buffer.alloc(14);
      header[0] = 0x81;
      header[1] = 0x80 | 127;
      header.writeBigUInt64BE(BigInt(size), 2);
      randomBytes(4).copy(header, 10); // mask; the bytes stay as they are, the service never gets that far
      s.write(header);
      s.write(payload);
    });
    s.on('close', () => setTimeout(one, 10));
  };
  for (let i = 0; i < 40; i++) one();
}

// Phase 3: half headers and half bodies, holding connections open.
function floodSlots(port: number, stop: () => boolean) {
  const one = (halfBody: boolean) => {
    if (stop()) return;
    const s = openRaw(port, () => {
      s.write(
        halfBody
          ? `POST /rest/v1/chapters HTTP/1.1\r\nHost: x\r\napikey: ${key}\r\nContent-Type: application/json\r\nContent-Length: 1000\r\n\r\n{"title":`
          : 'GET /rest/v1/projects HTTP/1.1\r\nHost: x\r\nX-Slow: ',
      );
    });
    s.resume();
    s.on('close', () => setTimeout(() => one(halfBody), 50));
  };
  for (let i = 0; i < 4100; i++) one(i % 2 === 1);
}

const floods: Record<string, (port: number, stop: () => boolean) => void> = {
  bodies: floodBodies,
  frames: floodFrames,
  slots: floodSlots,
};

async function phase(name: string, service: Service, reader: Reader, kind?: string) {
  let peak = residentMiB(service.child.pid!);
  const cpu0 = cpuSeconds(service.child.pid!);
  const sampler = setInterval(() => (peak = Math.max(peak, residentMiB(service.child.pid!))), 200);
  reader.latencies = [];
  reader.failures = 0;
  const ends = Date.now() + phaseSeconds * 1000;
  const child = kind
    ? spawn(process.execPath, [...process.execArgv, fileURLToPath(import.meta.url), bin, '--flood', kind, String(service.port)], {
        stdio: 'ignore',
      })
    : undefined;
  await reader.run(() => Date.now() > ends);
  child?.kill('SIGKILL');
  clearInterval(sampler);
  const cpu = cpuSeconds(service.child.pid!) - cpu0;
  console.log(`${name}: ${reader.report()}; peak resident ${peak.toFixed(0)} MiB; service CPU ${(cpu / phaseSeconds * 100).toFixed(0)}%`);
  await sleep(3000); // let the flood's connections close
}

async function main() {
  const service = await start();
  const base = `http://127.0.0.1:${service.port}`;
  const email = `flood-${Date.now()}@example.com`;
  const signup = await fetch(`${base}/auth/v1/signup`, {
    method: 'POST',
    headers: { apikey: key, 'content-type': 'application/json' },
    body: JSON.stringify({ email, password: 'flood-password' }),
  });
  const session = (await signup.json()) as { access_token: string; user: { id: string } };
  await fetch(`${base}/rest/v1/projects`, {
    method: 'POST',
    headers: { apikey: key, authorization: `Bearer ${session.access_token}`, 'content-type': 'application/json' },
    body: JSON.stringify({ user_id: session.user.id, title: 'Measured' }),
  });
  const reader = new Reader(service.port, session.access_token);
  console.log(`service ${bin}, resident at start ${residentMiB(service.child.pid!).toFixed(0)} MiB`);
  await phase('quiet', service, reader);
  await phase('1 bodies without a key', service, reader, 'bodies');
  await phase('2 large frames', service, reader, 'frames');
  await phase('3 slots', service, reader, 'slots');
  service.child.kill();

  // Phase 4: a service with few descriptors, flooded with connections.
  const small = await start([], ['prlimit', '--nofile=300:300', '--']);
  const sockets: Socket[] = [];
  const logBefore = small.log().split('\n').length;
  const cpu0 = cpuSeconds(small.child.pid!);
  for (let i = 0; i < 1000; i++) sockets.push(openRaw(small.port, () => {}));
  const ends = Date.now() + phaseSeconds * 1000;
  let answered = 0;
  while (Date.now() < ends) {
    try {
      if ((await fetch(`http://127.0.0.1:${small.port}/auth/v1/health`)).ok) answered++;
    } catch {
      // refused while full
    }
    await sleep(200);
  }
  const cpu = cpuSeconds(small.child.pid!) - cpu0;
  console.log(
    `4 descriptors (limit 300, 1,000 idle connections): CPU ${(cpu / phaseSeconds * 100).toFixed(0)}%, ` +
      `log lines ${small.log().split('\n').length - logBefore}, health answers ${answered}`,
  );
  for (const s of sockets) s.destroy();
  small.child.kill();
  await sleep(200);
  rmSync(service.dir, { recursive: true, force: true });
  rmSync(small.dir, { recursive: true, force: true });
}

if (process.argv[3] === '--flood') {
  floods[process.argv[4]](Number(process.argv[5]), () => false);
} else {
  await main();
  process.exit(0);
}
