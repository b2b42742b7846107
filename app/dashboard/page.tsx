import { ModuleFrame } from "@/web/workspace";

export default function DashboardPage() {
  return <ModuleFrame module="dashboard" />;
}
