import { CalendarPage } from "@/web/planning";

export default function Page() {
  return <CalendarPage />;
}
