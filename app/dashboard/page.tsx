import { DashboardHomePage } from "@/web/workspace";

export default function DashboardPage() {
  return <DashboardHomePage />;
}
