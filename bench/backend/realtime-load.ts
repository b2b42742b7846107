// Load runs of the realtime channels (not a test; nothing here is timed in
// CI). Run: node --import tsx bench/backend/realtime-load.ts [path/to/tovik-backend]
//
// 1. 50 clients on one co-editing topic, each sending 20 broadcasts a second
//    of 200 bytes: delivered messages per second and the delivery latency
//    (p50, p99) on loopback. Goal: p99 under 20 ms, nothing lost.
// 2. 2,000 idle sockets, each joined to a presence topic and sending
//    heartbeats: the service's resident memory per socket. Goal: under 50 KB.
//
// The clients run in five child processes (ten clients each), so that one
// JavaScript event loop receiving some 50,000 messages a second is not what
// is measured; send times are wall-clock times with sub-millisecond
// resolution, comparable across the processes of one machine.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createClient } from '@supabase/supabase-js';
import { TestWebSocket } from '../../tests/backend/realtime-websocket.ts';

const key = 'sb_publishable_tovik-local-development-key0001';
const here = path.dirname(fileURLToPath(import.meta.url));
const now = () => performance.timeOrigin + performance.now();
const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

interface Job {
  port: number;
  topic: string;
  token: string;
  clients: number;
  rate: number;
  seconds: number;
}

function openSocket(port: number): Promise<TestWebSocket> {
  const ws = new TestWebSocket(`ws://127.0.0.1:${port}/realtime/v1/websocket?apikey=${key}&vsn=2.0.0`);
  return new Promise((resolve, reject) => {
    ws.onopen = () => resolve(ws);
    ws.onerror = reject;
  });
}

// The clients, sending on a fixed schedule and recording the latency of
// every broadcast they receive.
async function fanOut(job: Job) {
  const sockets: TestWebSocket[] = [];
  const latencies: number[] = [];
  let received = 0;
  for (let i = 0; i < job.clients; i++) {
    const ws = await openSocket(job.port);
    let joined: () => void = () => {};
    const done = new Promise<void>((r) => (joined = r));
    ws.onmessage = (m) => {
      if (typeof m.data === 'string') {
        if (m.data.includes('phx_reply')) joined();
        return;
      }
      // Binary broadcast: kind, topic size, event size, meta size, encoding.
      const b = Buffer.from(m.data);
      const start = 5 + b[1] + b[2] + b[3];
      const payload = JSON.parse(b.subarray(start).toString('utf8'));
      latencies.push(now() - payload.t);
      received++;
    };
    ws.send(JSON.stringify(['1', '1', job.topic, 'phx_join', { config: { broadcast: { self: false } }, access_token: job.token }]));
    await done;
    sockets.push(ws);
  }
  if (process.argv[2] === '--clients') {
    process.stdout.write('ready\n');
    await new Promise((r) => process.stdin.once('data', r));
  }
  const pad = 'x'.repeat(160);
  const end = now() + job.seconds * 1000;
  let sent = 0;
  let ref = 2;
  // Each client sends `rate` times a second, the clients' sends spread
  // evenly over the second as independent people's edits would be.
  const step = 1000 / job.rate / sockets.length;
  let next = now();
  let k = 0;
  while (now() < end) {
    // Send whatever is due, then give the event loop to the receivers.
    while (next <= now()) {
      sockets[k++ % sockets.length].send(
        JSON.stringify(['1', String(ref++), job.topic, 'broadcast', { type: 'broadcast', event: 'message', payload: { t: now(), pad } }]),
      );
      sent++;
      next += step;
    }
    await sleep(Math.max(1, next - now()));
  }
  await sleep(1000); // let the last ones arrive
  for (const ws of sockets) ws.close();
  return { sent, received, latencies };
}

function percentile(sorted: number[], p: number) {
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))] : NaN;
}

function rssKb(pid: number): number {
  const status = readFileSync(`/proc/${pid}/status`, 'utf8');
  return Number(/VmRSS:\s+(\d+)/.exec(status)![1]);
}

async function main() {
  const bin = process.argv[2] ?? path.join(here, '..', '..', 'build', 'tovik-backend');
  const dataDir = mkdtempSync(path.join(tmpdir(), 'tovik-realtime-bench-'));
  const port = 20000 + Math.floor(Math.random() * 20000);
  const child = spawn(bin, ['--listen', `127.0.0.1:${port}`, '--data-dir', dataDir, '--threads', '4'], { stdio: ['ignore', 'ignore', 'inherit'] });
  const url = `http://127.0.0.1:${port}`;
  try {
    for (let i = 0; i < 200; i++) {
      try {
        if ((await fetch(`${url}/auth/v1/health`)).ok) break;
      } catch {
        await sleep(50);
      }
    }
    const c = createClient(url, key, {
      auth: { persistSession: false, autoRefreshToken: false },
      realtime: { transport: TestWebSocket as unknown as never },
    });
    const { data, error } = await c.auth.signUp({ email: `bench-${Date.now()}@example.com`, password: 'correct horse battery' });
    if (error || !data.session) throw error ?? new Error('no session');
    const token = data.session.access_token;
    const project = await c.from('projects').insert({ user_id: data.user!.id, title: 'Bench' }).select().single();
    const chapter = await c.from('chapters').insert({ project_id: project.data!.id, title: 'One', order_index: 0 }).select().single();
    const topic = `realtime:collab-chapters-${chapter.data!.id}`;

    // 1. Fan-out.
    const totalClients = 50;
    const rate = 20;
    const seconds = 10;
    const processes = 5;
    const job: Job = { port, topic, token, clients: totalClients / processes, rate, seconds };
    const kids = Array.from({ length: processes }, () =>
      spawn(process.execPath, ['--import', 'tsx', fileURLToPath(import.meta.url), '--clients', JSON.stringify(job)], {
        stdio: ['pipe', 'pipe', 'inherit'],
      }),
    );
    const outputs = kids.map((k) => {
      // 'close' comes after the last output; 'exit' may come before it.
      let out = '';
      k.stdout!.on('data', (d) => (out += d.toString()));
      return { ready: new Promise<void>((r) => k.stdout!.on('data', () => out.includes('ready\n') && r())), done: new Promise<string>((r) => k.once('close', () => r(out))) };
    });
    await Promise.all(outputs.map((o) => o.ready));
    for (const k of kids) k.stdin!.end('go\n');
    const all = (await Promise.all(outputs.map((o) => o.done))).map(
      (out) => JSON.parse(out.slice(out.indexOf('ready\n') + 6)) as { sent: number; received: number; latencies: number[] },
    );
    const sent = all.reduce((n, r) => n + r.sent, 0);
    const received = all.reduce((n, r) => n + r.received, 0);
    const lat = all.flatMap((r) => r.latencies).sort((a, b) => a - b);
    const expected = sent * (totalClients - 1);
    console.log(`fan-out: ${totalClients} clients x ${rate}/s x 200 B for ${seconds}s`);
    console.log(`  sent ${sent}, delivered ${received} of ${expected} (${((100 * received) / expected).toFixed(2)}%), ${(received / seconds).toFixed(0)} deliveries/s`);
    console.log(`  latency p50 ${percentile(lat, 50).toFixed(2)} ms, p99 ${percentile(lat, 99).toFixed(2)} ms (goal: p99 < 20 ms, no loss)`);

    // 2. Idle sockets.
    await sleep(500);
    const before = rssKb(child.pid!);
    const idle: TestWebSocket[] = [];
    const presence = `realtime:presence-${project.data!.id}`;
    for (let i = 0; i < 2000; i++) {
      const ws = await openSocket(port);
      ws.onmessage = () => {};
      ws.send(JSON.stringify(['1', '1', presence, 'phx_join', { config: {}, access_token: token }]));
      idle.push(ws);
    }
    for (let round = 0; round < 3; round++) {
      await sleep(1000);
      for (const ws of idle) ws.send(JSON.stringify([null, String(100 + round), 'phoenix', 'heartbeat', {}]));
    }
    await sleep(1000);
    const after = rssKb(child.pid!);
    console.log(`idle sockets: 2000 joined with heartbeats: ${((after - before) / 2000).toFixed(1)} KB per socket (goal: < 50 KB)`);
    for (const ws of idle) ws.destroy();
  } finally {
    child.kill('SIGTERM');
    await new Promise((r) => child.once('exit', r));
    rmSync(dataDir, { recursive: true, force: true });
  }
}

if (process.argv[2] === '--clients') {
  // A child: its share of the clients; "ready" once joined, then the run
  // starts when the parent writes to its input.
  const job = JSON.parse(process.argv[3]) as Job;
  fanOut(job)
    .then((r) => {
      // Pipes are written asynchronously: leave once the result is out.
      process.stdout.write(JSON.stringify(r), () => process.exit(0));
    })
    .catch((e) => {
      console.error(e);
      process.exit(1);
    });
} else {
  main().catch((e) => {
    console.error(e);
    process.exit(1);
  });
}
