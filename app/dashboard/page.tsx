import Link from "next/link";

export default function DashboardPage() {
  return (
    <main id="tovik-dashboard">
      <h1>Dashboard</h1>
      <Link href="/" id="back-home">
        Home
      </Link>
    </main>
  );
}
