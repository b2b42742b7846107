import { ModuleFrame } from "@/web/workspace";

export default function CalendarPage() {
  return <ModuleFrame module="calendar" />;
}
